#pragma once

// UICredits: the credits view of the settings popup. It shows data/LICENSES.md itself, read when the view
// first opens, so the player reads the attributions that ship with the game and not a copy that could
// drift from them. One page per source: each row of the file's tables is a page (its first cell the
// title, the others "Header: cell" lines), and the prose under a heading is a page of its own. Previous and
// Next turn the pages; the label says "3/9".
//
//   UICredits* credits = panel->AddComponent<UICredits>();
//   credits->Build();          // the title, the page, the page buttons
//   credits->Open();           // reads the file the first time, shows the first page

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace gr {

struct CreditsPage {
    std::string title;
    std::string body;  // lines separated by '\n'

    bool operator==(const CreditsPage&) const = default;
};

// The pages of a Markdown credits file: tables and prose under headings, with the inline marks (`code`,
// **bold**, [text](address)) turned into plain text.
std::vector<CreditsPage> CreditsPages(std::string_view markdown);

class UICredits : public Component {
public:
    static constexpr std::string_view FileName = "LICENSES.md";  // under data/

    Ref<Text> pageTitle;
    Ref<Text> pageBody;
    Ref<Text> pageNumber;
    Ref<Button> previousButton;
    Ref<Button> nextButton;

    void Build();
    // Reads the file on the first call (a file that cannot be read is logged and shows one empty page),
    // then shows the first page.
    void Open();
    void ShowPage(int index);  // clamped to the pages there are
    void NextPage() { ShowPage(page + 1); }
    void PreviousPage() { ShowPage(page - 1); }

    int Page() const { return page; }
    const std::vector<CreditsPage>& Pages() const { return pages; }

private:
    std::vector<CreditsPage> pages;
    bool loaded = false;
    int page = 0;
    std::vector<Subscription> subscriptions;
};

}  // namespace gr
