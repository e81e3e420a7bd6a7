/*
 * Turns a Markdown text into short pages and shows them one at a time. CreditsPages reads the text
 * line by line: prose gathers under the latest heading, while each table row below its header
 * becomes a page of its own. Build makes the widgets, and Open reads the file the first time, then
 * goes to the first page. ShowPage is where the current page changes and the widgets are filled to
 * match.
 */
#include "ui/screens/UICredits.h"

#include <algorithm>
#include <optional>

#include "core/TextKeys.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "ui/framework/UIBuild.h"

namespace gr {
namespace {

// Returns a view into the argument, so the text behind it must outlive the result. Blank input
// returns early, before its missing position could reach substr.
std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// `code` and **bold** lose their marks; [text](address) reads "text (address)".
std::string PlainText(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '`') continue;
        if (c == '*' && i + 1 < s.size() && s[i + 1] == '*') {
            // Steps over the second star. Pairs are not matched up, so a lone ** goes too, while a
            // single * stays.
            ++i;
            continue;
        }
        if (c == '[') {
            const std::size_t close = s.find("](", i);
            // A missing "](" passes straight through as not found, so an incomplete link falls to
            // the end of the loop and keeps its bracket as text.
            const std::size_t end = close == std::string_view::npos ? close : s.find(')', close);
            if (end != std::string_view::npos) {
                // The label is cleaned in turn, the address copied as it is: "[**MIT**](x)" gives
                // "MIT (x)".
                out += PlainText(s.substr(i + 1, close - i - 1));
                out += " (";
                out += s.substr(close + 2, end - close - 2);
                out += ')';
                i = end;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// The cells of a table row "| a | b |"; a '|' inside `code` belongs to the cell.
std::vector<std::string> Cells(std::string_view row) {
    std::vector<std::string> cells;
    std::string cell;
    bool inCode = false;
    // The row must not be blank: its first character, the opening '|', is dropped so that it does
    // not produce an empty first cell.
    for (char c : Trim(row).substr(1)) {
        if (c == '`') inCode = !inCode;
        if (c == '|' && !inCode) {
            // Empty cells are kept, so the later ones stay under their headers.
            cells.push_back(PlainText(Trim(cell)));
            cell.clear();
        } else {
            cell += c;
        }
    }
    // Takes the last cell of a row with no closing '|'.
    if (!Trim(cell).empty()) cells.push_back(PlainText(Trim(cell)));
    return cells;
}

// Matches the line under a table's header, such as "|---|:-:|".
bool IsSeparatorRow(std::string_view row) {
    return row.find_first_not_of("|-: \t\r") == std::string_view::npos;
}

}  // namespace

std::vector<CreditsPage> CreditsPages(std::string_view markdown) {
    std::vector<CreditsPage> pages;
    std::string heading;
    std::string prose;
    std::vector<std::string> header;  // of the table being read; empty outside a table
    const auto flushProse = [&] {
        // A heading with no prose makes no page. The heading itself is kept for prose that follows
        // a table.
        if (!Trim(prose).empty()) pages.push_back({heading, std::string(Trim(prose))});
        prose.clear();
    };
    std::size_t start = 0;
    // Includes the end position, where a text closing with a newline has one last empty line; the
    // step past the end then stops the loop.
    while (start <= markdown.size()) {
        std::size_t end = markdown.find('\n', start);
        if (end == std::string_view::npos) end = markdown.size();
        const std::string_view line = Trim(markdown.substr(start, end - start));
        start = end + 1;

        if (!line.empty() && line.front() == '|') {
            if (IsSeparatorRow(line)) continue;
            std::vector<std::string> cells = Cells(line);
            if (header.empty()) {
                // Prose before the table becomes a page first, keeping the order of the text.
                flushProse();
                header = std::move(cells);
                continue;
            }
            CreditsPage row;
            row.title = cells.empty() ? std::string() : cells.front();
            // With the header "File | Licence", the row "a.png | MIT" gives the title "a.png" and
            // the body "Licence: MIT". Cells beyond the header go in without a label.
            for (std::size_t i = 1; i < cells.size(); ++i) {
                if (!row.body.empty()) row.body += '\n';
                if (i < header.size() && !header[i].empty()) row.body += header[i] + ": ";
                row.body += cells[i];
            }
            pages.push_back(std::move(row));
            continue;
        }
        // Any line outside a table ends it, even a blank one, so the next '|' line is read as a
        // new header.
        header.clear();
        if (!line.empty() && line.front() == '#') {
            // Done before the heading changes, so the prose keeps its own.
            flushProse();
            heading = PlainText(Trim(line.substr(line.find_first_not_of('#'))));
        } else if (line.empty()) {
            // Blank lines in a row make one line break; consecutive text lines are joined by a
            // space.
            if (!prose.empty() && prose.back() != '\n') prose += '\n';
        } else {
            if (!prose.empty() && prose.back() != '\n') prose += ' ';
            prose += PlainText(line);
        }
    }
    flushProse();
    return pages;
}

void UICredits::Build() {
    using namespace uibuild;
    Transform* root = transform();
    AddLocalizedText(root, "Title", Box({0.5f, 1.0f}, {0, -90}, {800, 120}), TextKeys::creditsText, 60);
    Text* title = AddText(root, "PageTitle", Box({0.5f, 1.0f}, {0, -220}, {800, 120}), "", 44, Palette::Sun);
    title->bestFit = true;  // a file's name with its list of contents runs to three lines
    title->bestFitMinSize = 26;
    title->bestFitMaxSize = 44;
    pageTitle = title;
    Text* body = AddText(root, "PageBody", Box({0.5f, 1.0f}, {0, -350}, {800, 500}), "", 36, Palette::White,
                         TextAnchor::UpperLeft);
    // The box has a fixed size, so a long page shrinks its writing, down to 22.
    body->bestFit = true;
    body->bestFitMinSize = 22;
    body->bestFitMaxSize = 40;
    pageBody = body;
    previousButton =
        AddButton(root, "Previous", Box({0.5f, 0.0f}, {-280, 350}, {200, 190}), "<", Palette::Sky);
    nextButton = AddButton(root, "Next", Box({0.5f, 0.0f}, {280, 350}, {200, 190}), ">", Palette::Sky);
    pageNumber = AddText(root, "PageNumber", Box({0.5f, 0.0f}, {0, 350}, {340, 190}), "", 52);
    subscriptions.push_back(previousButton->onClick.Subscribe([this] { PreviousPage(); }));
    subscriptions.push_back(nextButton->onClick.Subscribe([this] { NextPage(); }));
}

void UICredits::Open() {
    if (!loaded) {
        // Set before reading, so a failed read is not repeated at each opening.
        loaded = true;
        std::string error;
        const std::optional<std::string> text = Resources::ReadText(FileName, &error);
        if (text)
            pages = CreditsPages(*text);
        else
            Log::Warning(this, "Credits: {0} could not be read ({1})", FileName, error);
        // Guarantees a page to show, also when the file was read but held nothing.
        if (pages.empty()) pages.push_back({std::string(FileName), ""});
    }
    ShowPage(0);
}

void UICredits::ShowPage(int index) {
    // Without pages the clamp below would have its upper bound under its lower one.
    if (pages.empty()) return;
    // An index past either end shows the page at that end.
    page = std::clamp(index, 0, static_cast<int>(pages.size()) - 1);
    if (Text* t = pageTitle.Get()) t->text = pages[static_cast<std::size_t>(page)].title;
    if (Text* t = pageBody.Get()) t->text = pages[static_cast<std::size_t>(page)].body;
    if (Text* t = pageNumber.Get()) t->text = std::to_string(page + 1) + "/" + std::to_string(pages.size());
    // A single page leaves both buttons off.
    if (Button* b = previousButton.Get()) b->interactable = page > 0;
    if (Button* b = nextButton.Get()) b->interactable = page + 1 < static_cast<int>(pages.size());
}

}  // namespace gr
