// The link label's colours follow the mouse: hover, pressed, released inside or outside, and the
// active state that replaces the rest and hover colours.
#include "shell/ui/url_lbl.h"

#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QSignalSpy>
#include <QTest>

namespace {

// The steps of a case are sent to the label in order.
enum class Step { Enter, Leave, Press, ReleaseInside, ReleaseOutside };

struct ColourCase {
  const char* name;
  bool active;
  std::vector<Step> steps;
  QColor expected;
  int clicks;
};

// Purple (0x80, 0x00, 0x80) is the colour an active label shows at rest and on hover.
const QColor kBlue(Qt::blue), kRed(Qt::red), kWhite(Qt::white), kPurple(0x80, 0x00, 0x80);

// Enter and Leave are delivered as plain events rather than real mouse moves. Point (2,2) lies
// inside the 100×20 label and (500,500) lies outside it.
void Apply(TUrlLbl& label, Step step) {
  switch (step) {
    case Step::Enter: {
      QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
      QApplication::sendEvent(&label, &enter);
      break;
    }
    case Step::Leave: {
      QEvent leave(QEvent::Leave);
      QApplication::sendEvent(&label, &leave);
      break;
    }
    case Step::Press: QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(2, 2)); break;
    case Step::ReleaseInside: QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(2, 2)); break;
    case Step::ReleaseOutside: QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(500, 500)); break;
  }
}

class LinkColours : public ::testing::TestWithParam<ColourCase> {};

TEST_P(LinkColours, FollowTheMouse) {
  const ColourCase& c = GetParam();
  TUrlLbl label("kontakt");
  // The size is fixed so that the inside and outside release points really fall inside and outside
  // the label.
  label.resize(100, 20);
  label.SetActiveLbl(c.active);
  QSignalSpy clicks(&label, &TUrlLbl::clicked);
  for (Step step : c.steps) Apply(label, step);
  EXPECT_EQ(label.CurrentFontColor(), c.expected);
  // The palette's WindowText is checked too, so the stored colour and the painted colour must
  // agree.
  EXPECT_EQ(label.palette().color(QPalette::WindowText), c.expected) << "the drawn colour";
  EXPECT_EQ(clicks.count(), c.clicks);
}

// A release inside after a press counts one click and returns the label to hover red. A release
// outside counts no click and returns it to blue. Being active replaces the rest and hover colours
// with purple, but a pressed label is still white.
INSTANTIATE_TEST_SUITE_P(
    Table, LinkColours,
    ::testing::Values(
        ColourCase{"AtRestBlue", false, {}, kBlue, 0},
        ColourCase{"HoverRed", false, {Step::Enter}, kRed, 0},
        ColourCase{"PressedWhite", false, {Step::Enter, Step::Press}, kWhite, 0},
        ColourCase{"ReleasedInsideRedAndClicked", false, {Step::Enter, Step::Press, Step::ReleaseInside}, kRed, 1},
        ColourCase{"ReleasedOutsideBlueNoClick", false, {Step::Enter, Step::Press, Step::ReleaseOutside}, kBlue, 0},
        ColourCase{"LeftAgainBlue", false, {Step::Enter, Step::Leave}, kBlue, 0},
        ColourCase{"ActiveAtRestPurple", true, {}, kPurple, 0},
        ColourCase{"ActiveHoverPurple", true, {Step::Enter}, kPurple, 0},
        ColourCase{"ActivePressedWhite", true, {Step::Enter, Step::Press}, kWhite, 0}),
    [](const auto& info) { return info.param.name; });

TEST(UrlLbl, UnderlinedWithAHandCursor) {
  TUrlLbl label("https://www.example.org");
  EXPECT_TRUE(label.font().underline());
  EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
}

}  // namespace
