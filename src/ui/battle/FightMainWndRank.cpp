// The HUD's score panel step: rebuilds the scoreboard and draws the own line, the top lines and the
// running team mode's counters.
#include <memory>

#include "engine/assets/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "src/core/ColorHelper.h"
#include "src/core/KestrumTools.h"
#include "src/core/SceneHelper.h"
#include "src/net/PlayerDataManager.h"
#include "src/records/UserAttrib.h"
#include "src/ui/battle/FightMainWnd.h"
#include "src/ui/battle/MatchHooks.h"
#include "src/ui/battle/ScorePanel.h"
#include "src/ui/battle/Scoreboard.h"

namespace game {
namespace {

template <class C>
C* At(engine::GameObject& under, const std::string& path) {
    return KestrumTools::GetComponent<C>(under, path);
}

// Without a colour the label keeps the one it has; a missing label is skipped.
void SetText(engine::GameObject& under, const std::string& path, const std::string& text,
             const engine::Color* color = nullptr) {
    if (auto* label = At<engine::Text>(under, path)) {
        label->text = text;
        if (color) label->color = *color;
    }
}

std::shared_ptr<engine::Sprite> SpriteNamed(const std::string& name) {
    // An empty name means no picture, so nothing is looked up and the image's sprite is cleared.
    if (name.empty()) return nullptr;
    return engine::World::Current().Get<engine::Resources>().Load<engine::Sprite>(name);
}

// Three cases: no value hides the image, a name shows it with that sprite, and an empty string
// shows it with no sprite.
void SetFlag(engine::GameObject& under, const std::string& path, const std::optional<std::string>& flags) {
    auto* image = At<engine::Image>(under, path);
    if (!image) return;
    image->gameObject().SetActive(flags.has_value());
    if (flags) image->sprite = SpriteNamed(*flags);
}

// The prefix is put straight before each child's name, so a nested one has to end in a slash. When
// the line is not coloured the labels keep their last colour, whatever Friend says.
void DrawLine(engine::GameObject& line, const std::string& prefix, const ScoreLine& view, bool coloured) {
    const engine::Color& color = view.Friend ? ColorHelper::TextFriendColor : ColorHelper::TextEnemyColor;
    SetText(line, prefix + "TextRank", view.Rank, coloured ? &color : nullptr);
    SetText(line, prefix + "TextName", view.Name, coloured ? &color : nullptr);
    SetText(line, prefix + "TextFraction", view.Fraction, coloured ? &color : nullptr);
    SetFlag(line, prefix + "ImageFlags", view.Flags);
}

void DrawCounters(engine::GameObject& badge, const TeamCounters& c) {
    SetText(badge, "ImageTeamRed/TextCount", c.RedCount);
    SetText(badge, "ImageTeamBlue/TextCount", c.BlueCount);
    // Bars, fills and the description are optional: one that is absent keeps what was drawn
    // before, while the two counts are written every time.
    if (auto* bar = At<engine::Slider>(badge, "ImageTeamRed/Bar"); bar && c.RedBar) bar->value(*c.RedBar);
    if (auto* bar = At<engine::Slider>(badge, "ImageTeamBlue/Bar"); bar && c.BlueBar) bar->value(*c.BlueBar);
    if (auto* fill = At<engine::Image>(badge, "Image/ImageFillRed"); fill && c.FillRed)
        fill->fillAmount(*c.FillRed);
    if (auto* fill = At<engine::Image>(badge, "Image/ImageFillBlue"); fill && c.FillBlue)
        fill->fillAmount(*c.FillBlue);
    if (c.Desc) SetText(badge, "Image/TextDesc", *c.Desc);
}

}  // namespace

void FightMainWnd::CheckRankData() {
    // Has to come before the lists are handed to the panel, or it would draw the previous second's
    // ranks.
    Scoreboard::UpdateRankData();
    engine::GameObject* grid = mGridRank.Get();
    ScorePanelInput in;
    in.Ranks = &SceneHelper::RankDataList();
    in.Teams = &SceneHelper::RankTeamDataList();
    std::shared_ptr<UserAttrib> attrib = PlayerDataManager::Instance().UserAttrib();
    in.LocalName = attrib ? attrib->Name : std::string();
    // The grid's children are fixed rows that get refilled, not created, so the panel is told how
    // many there are; without a grid that is 0.
    in.LineCount = grid ? grid->transform().children().size() : 0;
    in.Mode = MatchHooks::Mode()();
    in.CapturePoint = MatchHooks::CapturePoint()();
    const ScorePanelView view = ScorePanel::Build(in);
    // Leaves the whole panel, counters included, as the last pass drew it.
    if (!view.Draw) return;

    if (engine::GameObject* own = mRank.Get()) {
        SetText(*own, "ItemControl/TextRank", view.Own.Rank);
        SetText(*own, "ItemControl/TextName", view.Own.Name);
        SetText(*own, "ItemControl/TextFraction", view.Own.Fraction);
        // Unlike SetFlag this does not hide the image: an own line without flags just gets its
        // sprite cleared.
        if (auto* flag = At<engine::Image>(*own, "ItemControl/ImageFlags"))
            flag->sprite = SpriteNamed(view.Own.Flags.value_or(""));
    }
    // Both bounds are checked, so with five lines and three rows only the first three are drawn. A
    // line with an empty rank is drawn without colour.
    if (grid)
        for (std::size_t i = 0; i < view.Lines.size() && i < grid->transform().children().size(); ++i)
            DrawLine(grid->transform().children()[i]->gameObject(), "", view.Lines[i],
                     !view.Lines[i].Rank.empty());

    if (!view.Counters) return;
    // Counters in a mode other than Bounty or Crystal go to the occupied badge, so a new mode with
    // counters needs its own branch here.
    engine::GameObject* badge = in.Mode == EMatchMode::Bounty    ? mImageBounty.Get()
                                : in.Mode == EMatchMode::Crystal ? mImageCrystal.Get()
                                                                 : mImageOccupied.Get();
    if (badge) DrawCounters(*badge, *view.Counters);
}

}  // namespace game
