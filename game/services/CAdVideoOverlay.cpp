/*
 * Builds the full-screen advert picture from plain UI panels and labels, and keeps its progress
 * bar and countdown in step with the time left. Open first closes any earlier overlay, then builds
 * the whole tree under one root and ends by calling SetTimeLeft, which draws the first state. The
 * other methods reach the tree through object references that Close resets, so a late SetTimeLeft
 * or SetRewardEarned draws nothing. The close button only reports the tap through the callback
 * given to Open; the overlay stays up until Close is called.
 */
#include "game/services/CAdVideoOverlay.h"

#include <cmath>

#include "engine/core/Lifetime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"

namespace mossgrove {
namespace {

using eng::Color;
using eng::Vec2;
using eng::ui::UiFactory;

constexpr Color kInk{0x3A / 255.0f, 0x33 / 255.0f, 0x2C / 255.0f, 1};
constexpr Color kWarmGrey{0x6B / 255.0f, 0x62 / 255.0f, 0x58 / 255.0f, 1};
constexpr Color kCream{0xFF / 255.0f, 0xF8 / 255.0f, 0xEC / 255.0f, 1};
constexpr Color kBlue{0x20 / 255.0f, 0xAF / 255.0f, 0xEA / 255.0f, 1};
constexpr Color kSky{0x9E / 255.0f, 0xD8 / 255.0f, 0xF0 / 255.0f, 1};
constexpr Color kLeaf{0xB4 / 255.0f, 0xDD / 255.0f, 0x43 / 255.0f, 1};

eng::ui::Image* Panel(const char* name, eng::Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size,
                      Color color) {
  eng::GameObject* g = UiFactory::CreateElement(name, parent, anchor, anchor, pos, size);
  auto* image = g->AddComponent<eng::ui::Image>();
  image->SetColor(color);
  return image;
}

eng::ui::Text* Label(const char* name, eng::Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size, int fontSize,
                     Color color, const std::string& text) {
  eng::GameObject* g = UiFactory::CreateElement(name, parent, anchor, anchor, pos, size);
  auto* label = g->AddComponent<eng::ui::Text>();
  label->SetText(text);
  label->SetFontSize(fontSize);
  label->SetColor(color);
  label->SetAlignment(eng::ui::TextAnchor::MiddleCenter);
  return label;
}

}  // namespace

// The root is kept across scene loads, so it has to be destroyed here if the overlay goes while
// still open.
CAdVideoOverlay::~CAdVideoOverlay() {
  Close();
}

void CAdVideoOverlay::Open(const eng::services::AdOverlayContent& content, std::function<void()> onClose) {
  Close();
  m_content = content;
  m_onClose = std::move(onClose);
  // Must be false before the SetTimeLeft at the end, which otherwise leaves the countdown text
  // alone.
  m_rewardEarned = false;

  eng::ui::Canvas* canvas = UiFactory::CreateCanvas(kRootName, kSortingOrder);
  eng::GameObject* root = canvas->gameObject();
  eng::World::DontDestroyOnLoad(root);
  m_root = root;
  eng::Transform* t = root->transform();

  // Opaque and catching every tap: nothing of the game shows or answers while the advert plays.
  eng::GameObject* back = UiFactory::CreateStretched("Background", t);
  back->AddComponent<eng::ui::Image>()->SetColor(kInk);

  Label("Title", t, {0.5f, 1.0f}, {0, -200}, {900, 110}, 64, kCream, content.title);
  // The video's picture, 16:9: a sky over a green field.
  Panel("Video", t, {0.5f, 0.5f}, {0, 80}, {960, 540}, kSky);
  // With both centred on their positions, the picture spans y -190 to 350 and the field -190 to
  // 70, so their lower edges meet.
  Panel("Field", t, {0.5f, 0.5f}, {0, -60}, {960, 260}, kLeaf);
  Panel("ProgressBack", t, {0.5f, 0.5f}, {0, -230}, {960, 20}, kWarmGrey);
  eng::ui::Image* progress = Panel("Progress", t, {0.5f, 0.5f}, {0, -230}, {960, 20}, kBlue);
  progress->SetType(eng::ui::Image::Type::Filled);
  progress->SetFillMethod(eng::ui::Image::FillMethod::Horizontal);
  progress->SetFillOrigin(eng::ui::Image::Left);
  progress->SetFillAmount(0);
  m_progress = progress;
  m_countdown = Label("Countdown", t, {0.5f, 0.5f}, {0, -340}, {960, 110}, 56, kCream, "");

  eng::ui::Image* closeImage = Panel("(Button)Close", t, {1.0f, 1.0f}, {-120, -120}, {140, 140}, kCream);
  auto* close = closeImage->gameObject()->AddComponent<eng::ui::Button>();
  close->SetTargetGraphic(closeImage);
  Label("Cross", closeImage->transform(), {0.5f, 0.5f}, {0, 4}, {140, 140}, 84, kInk, "×");
  close->onClick().Subscribe(
      [this](eng::Unit) {
        // A copy runs, so the callback may lead to a new Open that replaces m_onClose.
        if (auto cb = m_onClose) cb();
      },
      m_group);
  // Comes last because it needs m_root, m_progress and m_countdown to be set.
  SetTimeLeft(content.seconds);
}

void CAdVideoOverlay::SetTimeLeft(float seconds) {
  if (!m_root) return;
  // A length of zero or less would break the division; with 1 instead, no time left gives a full
  // bar.
  const float total = m_content.seconds > 0 ? m_content.seconds : 1.0f;
  if (auto* p = m_progress.get()) p->SetFillAmount(std::clamp(1.0f - seconds / total, 0.0f, 1.0f));
  if (m_rewardEarned) return;
  if (auto* c = m_countdown.get()) {
    // Rounds up: with 3.2 of 5 seconds left the text counts 4 and the bar stands at 0.36. The
    // small subtraction keeps float noise such as 3.00005 from showing as 4.
    const int whole = seconds > 0 ? int(std::ceil(seconds - 1e-4f)) : 0;
    c->SetText(m_content.rewarded ? "Reward in " + std::to_string(whole) : std::to_string(whole));
  }
}

void CAdVideoOverlay::SetRewardEarned() {
  m_rewardEarned = true;
  if (auto* c = m_countdown.get()) c->SetText("Reward earned");
  if (auto* p = m_progress.get()) p->SetFillAmount(1.0f);
}

// Can be called repeatedly: with no root it only clears what is already empty. Resetting m_root is
// what makes isOpen answer false.
void CAdVideoOverlay::Close() {
  m_group.Clear();
  if (auto* root = m_root.get()) {
    root->SetActive(false);
    eng::Destroy(root);
  }
  m_root.reset();
  m_countdown.reset();
  m_progress.reset();
}

std::string CAdVideoOverlay::countdownText() const {
  const auto* c = m_countdown.get();
  return c ? c->text() : std::string();
}

}  // namespace mossgrove
