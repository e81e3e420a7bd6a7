#include "ui/screens/GameScreens.h"

#include "platform/engine/GameObject.h"
#include "ui/framework/UIFramework.h"
#include "ui/screens/UICoins.h"
#include "ui/screens/UICoreGame.h"
#include "ui/screens/UIGameOver.h"
#include "ui/screens/UILevelRewardsPopup.h"
#include "ui/screens/UIRanking.h"
#include "ui/screens/UIVictory.h"

namespace gr {

GameScreens GameScreens::Build(Scene& scene, AppController* app) {
    GameScreens s;
    s.canvas = uibuild::CreateCanvas(scene, "UI", 10);
    Transform* root = s.canvas->transform();
    s.coreGame = UICoreGame::Build(root);
    s.gameOver = UIGameOver::Build(root);
    s.victory = UIVictory::Build(root);
    // The ranking panel belongs to no menu: the HUD and the victory screen both move it.
    RectTransform* rankingArea = uibuild::AddSafeArea(root, "RankingArea");
    s.ranking = UIRanking::Build(rankingArea->transform());
    s.levelRewards = UILevelRewardsPopup::Build(root);
    s.coreGame->uiRanking = s.ranking;
    s.victory->uiRanking = s.ranking;
    s.victory->levelRewards = s.levelRewards;

    GameObject* hudObject = uibuild::AddRect(root, "UIHud", uibuild::Full())->gameObject();
    auto* hud = hudObject->AddComponent<UIHud>();
    s.coins = UICoins::Build(hudObject->transform());
    hud->uiCoins = s.coins;

    s.menus = s.canvas->gameObject()->AddComponent<UIMenusController>();
    s.routing = s.canvas->gameObject()->AddComponent<UIRootController>(app, hud);
    s.routing->coreGame = s.coreGame;
    s.routing->gameOver = s.gameOver;
    s.routing->victory = s.victory;
    s.routing->ranking = rankingArea->gameObject();
    return s;
}

}  // namespace gr
