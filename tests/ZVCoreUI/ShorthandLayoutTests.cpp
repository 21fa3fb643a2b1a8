#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <memory>

#include "Screenshot.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVCore/UI/ConstraintSolver.h"
#include "ZVCore/UI/ShorthandLayout.h"

// Names of this file stay its own where test files are compiled together.
namespace ShorthandLayoutTests {

using namespace zv;
using Constraint = PatchControllerConstraint;
using Strings = std::vector<std::string>;
using Rel = ConstraintSolver::Relation;

TEST(ConstraintSolver, EqualitiesInequalitiesAndStrengths) {
  ConstraintSolver s;
  const auto x = s.newVariable(), y = s.newVariable(), w = s.newVariable();
  s.addEditVariable(w, 1e12);
  // x + 4 + y = w, x = 0.5 y, y ≥ 50.
  ASSERT_TRUE(s.addConstraint({{{x, 1}, {y, 1}, {w, -1}}, 4}, Rel::equal));
  ASSERT_TRUE(s.addConstraint({{{x, 1}, {y, -0.5}}, 0}, Rel::equal));
  ASSERT_TRUE(s.addConstraint({{{y, 1}}, -50}, Rel::greaterOrEqual));
  s.suggestValue(w, 300);
  s.updateVariables();
  EXPECT_NEAR(s.value(x), 296.0 / 3, 1e-9);
  EXPECT_NEAR(s.value(y), 2 * 296.0 / 3, 1e-9);
  // Too small for the required minimum: the container's size gives way.
  s.suggestValue(w, 20);
  s.updateVariables();
  EXPECT_NEAR(s.value(y), 50, 1e-9);
  EXPECT_NEAR(s.value(w), 79, 1e-9);

  // A required constraint against the required ones is refused and changes nothing.
  EXPECT_FALSE(s.addConstraint({{{x, 1}, {y, -1}}, 0}, Rel::equal));
  s.suggestValue(w, 300);
  s.updateVariables();
  EXPECT_NEAR(s.value(x), 296.0 / 3, 1e-9);

  // Of two wishes, the stronger wins.
  ConstraintSolver t;
  const auto v = t.newVariable();
  t.addConstraint({{{v, 1}}, -10}, Rel::equal, ConstraintSolver::strengthOf(250));
  t.addConstraint({{{v, 1}}, -20}, Rel::equal, ConstraintSolver::strengthOf(750));
  t.updateVariables();
  EXPECT_NEAR(t.value(v), 20, 1e-9);
}

namespace {

// A container of plain views under the keys, with a layout over them.
struct Page {
  std::unique_ptr<QWidget> container = std::make_unique<QWidget>();
  ShorthandLayout* layout = new ShorthandLayout(container.get());

  explicit Page(const Strings& keys) {
    for (const auto& key : keys) layout->addView(new QWidget, key);
  }
  void solve(double w, double h) {
    layout->activateConstraints();
    layout->solve(QSizeF(w, h));
  }
  QRectF frame(const std::string& key) const { return layout->frame(key); }
};

}  // namespace

TEST(ShorthandLayout, ConstraintCasesAsFormatsAndGeometry) {
  {
    Page page({"a", "b"});
    page.layout->apply(Constraint::row({{"a", 1}, {"b", 2}}));
    EXPECT_EQ(page.layout->visualFormats(), Strings{"|[a]-s1-[b]|"});
    const LayoutConstraint& proportion = page.layout->constraints().back();
    EXPECT_EQ(proportion.firstItem, page.layout->view("a"));
    EXPECT_EQ(proportion.secondItem, page.layout->view("b"));
    EXPECT_EQ(proportion.multiplier, 0.5);
    EXPECT_EQ(proportion.priority, 1000);
    page.solve(300, 100);
    EXPECT_NEAR(page.frame("a").width(), 98.6667, 1e-3);
    EXPECT_NEAR(page.frame("b").x(), 102.6667, 1e-3);
    EXPECT_NEAR(page.frame("b").right(), 300, 1e-9);
  }
  {
    Page page({"a", "b"});
    page.layout->apply(Constraint::row({{"a", 1}, {"b", 2}}, {}, std::nullopt, true));
    page.layout->apply(Constraint::row({{"a", 1}, {"b", 2}}, {}, 8.0));
    EXPECT_EQ(page.layout->visualFormats(), (Strings{"|-s1-[a]-s1-[b]-s1-|", "|[a]-8.0-[b]|"}));
  }
  {
    Page page({"a", "b"});
    page.layout->apply(Constraint::rowPart({{"a", 1}, {"b", 1}}));
    EXPECT_EQ(page.layout->visualFormats(), Strings{"[a]-s1-[b]"});
  }
  {
    // Rows 2 and 1 high: a 64, d 32 of the 100 high container, 4 apart.
    Page page({"a", "b", "d"});
    page.layout->apply(Constraint::grid({{{{"a", 1}, {"b", 1}}, 2}, {{{"d", 1}}, 1}}));
    EXPECT_EQ(page.layout->visualFormats(), (Strings{"|[a]-s1-[b]|", "|[d]|", "V:|[a]-s1-[d]|"}));
    page.solve(300, 100);
    EXPECT_NEAR(page.frame("a").height(), 64, 1e-9);
    EXPECT_NEAR(page.frame("b").height(), 64, 1e-9);  // aligned top and bottom with a
    EXPECT_NEAR(page.frame("d").height(), 32, 1e-9);
    EXPECT_NEAR(page.frame("d").y(), 68, 1e-9);
    EXPECT_NEAR(page.frame("d").width(), 300, 1e-9);
  }
  {
    // b asks for 20 at 750; a takes the rest.
    Page page({"a", "b"});
    page.layout->apply(Constraint::colFixed({"a", "b"}, "b", 20));
    EXPECT_EQ(page.layout->visualFormats(), Strings{"V:|[a]-s1-[b]|"});
    const LayoutConstraint& fixed = page.layout->constraints().back();
    EXPECT_EQ(fixed.priority, 750);
    EXPECT_EQ(fixed.constant, 20);
    EXPECT_FALSE(fixed.hasSecondItem);
    page.solve(300, 100);
    EXPECT_NEAR(page.frame("b").height(), 20, 1e-9);
    EXPECT_NEAR(page.frame("a").height(), 76, 1e-9);
  }
  {
    Page page({"a", "b", "d"});
    page.layout->apply(Constraint::eq({"a", "b", "d"}, Constraint::Attribute::leading));
    page.layout->apply(Constraint::eq({"a"}, Constraint::Attribute::top));
    ASSERT_EQ(page.layout->constraints().size(), 2u);
    EXPECT_EQ(page.layout->constraints()[1].secondItem, page.layout->view("d"));
    EXPECT_EQ(page.layout->constraints()[1].firstAttribute, LayoutAttribute::leading);
  }
  {
    Page page({"p0", "p1", "p2"});
    page.layout->oneRowGrid(3, "p", "");
    EXPECT_EQ(page.layout->visualFormats(), (Strings{"|[p0]-s1-[p1]-s1-[p2]|", "V:|[p0]|"}));
    page.solve(308, 50);
    EXPECT_NEAR(page.frame("p2").width(), 100, 1e-9);
    EXPECT_NEAR(page.frame("p2").height(), 50, 1e-9);
  }
}

TEST(ShorthandLayout, VisualFormatsWithPredicatesAndStandardSpacing) {
  // The voice keyboard panel's formats at 400 wide: the pads take what the fixed parts leave.
  QWidget container;
  auto* layout = new ShorthandLayout(&container);
  for (const char* key : {"oct", "velo", "keys"}) layout->addView(new QWidget, key);
  auto* panic = new QPushButton("x");
  setContentHuggingPriority(panic, Qt::Horizontal, 1);
  setContentHuggingPriority(panic, Qt::Vertical, 1);
  layout->addView(panic, "panic");
  layout->addConstraints("|-4-[oct(60)]-[velo(==oct)]-[keys(>=60)]-[panic(44)]-4-|", alignAllTop | alignAllBottom);
  layout->addConstraints("V:|-<=4-[oct]-<=4-|");
  layout->activateConstraints();
  layout->solve(QSizeF(400, 60));
  EXPECT_NEAR(layout->frame("keys").width(), 204, 1e-9);
  EXPECT_NEAR(layout->frame("keys").x(), 140, 1e-9);
  EXPECT_NEAR(layout->frame("velo").width(), 60, 1e-9);
  EXPECT_NEAR(layout->frame("panic").right(), 396, 1e-9);
  EXPECT_GE(layout->frame("oct").height(), 52 - 1e-9);
  EXPECT_NEAR(layout->frame("panic").top(), layout->frame("oct").top(), 1e-9);
  // A resize re-solves: the pads take the difference.
  layout->solve(QSizeF(500, 60));
  EXPECT_NEAR(layout->frame("keys").width(), 304, 1e-9);

  ConsoleCapture console;
  layout->addConstraints("|[oct]-[nobody]|");
  layout->addConstraints("|[oct]-(>=x)-[keys]|");
  ASSERT_EQ(console.lines().size(), 2u);
  EXPECT_EQ(console.lines()[0].rfind("Unable to parse constraint format: ", 0), 0u);
}

TEST(ShorthandLayout, GridFromViewsAndItsDiagnostics) {
  Page page({"a", "b"});
  auto* button = new QPushButton("Go");
  page.layout->addView(button, "btn");
  ConsoleCapture console;
  page.layout->addGridConstraints(std::vector<ShorthandLayout::KeysRow>{{{"a", "x", "btn"}, 1}, {{"b"}, 1}}, "");
  page.layout->addConstraint("nobody", LayoutAttribute::width, LayoutRelation::equal, std::nullopt, LayoutAttribute::notAnAttribute,
                             1, 10);
  EXPECT_EQ(console.lines(), (Strings{"No view found for key: x", "v1 not found!"}));
  EXPECT_EQ(page.layout->visualFormats(), (Strings{"|[a]-[btn]|", "|[b]|", "V:|[a]-[b]|"}));
  EXPECT_EQ(contentHuggingPriority(button, Qt::Vertical), 250);
  EXPECT_EQ(contentCompressionResistancePriority(button, Qt::Horizontal), 250);

  // A row left empty ends the grid: rows before it keep theirs, nothing is stacked.
  Page cut({"a", "b"});
  ConsoleCapture quiet;
  cut.layout->addGridConstraints(std::vector<ShorthandLayout::KeysRow>{{{"a"}, 1}, {{"zz"}, 1}, {{"b"}, 1}}, "");
  EXPECT_EQ(cut.layout->visualFormats(), Strings{"|[a]|"});

  // Keyed constraints switch on and off by key; an unknown key is skipped.
  Page keyed({"a"});
  keyed.layout->addConstraint("a", LayoutAttribute::width, LayoutRelation::equal, std::nullopt, LayoutAttribute::notAnAttribute, 1,
                              40, std::string("w"));
  keyed.layout->addConstraints("|[a]");
  keyed.layout->activateConstraints(Strings{"w", "missing"});
  EXPECT_TRUE(keyed.layout->constraint("w")->active);
  EXPECT_FALSE(keyed.layout->constraints().back().active);
  EXPECT_EQ(keyed.layout->constraint("missing"), nullptr);
}

TEST(ShorthandLayout, LaysOutAWidgetPage) {
  QWidget page;
  page.setAutoFillBackground(true);
  auto* layout = new ShorthandLayout(&page);
  const char* colors[] = {"#db8a2d", "#15a9e8", "#ec9a2c", "#0ba6ff", "#4acd7d"};
  const char* keys[] = {"env", "lfo", "pitch", "amp", "name"};
  for (int k = 0; k < 5; ++k) {
    auto* label = new QLabel(keys[k]);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QString("background: %1; border-radius: 4px;").arg(colors[k]));
    layout->addView(label, keys[k]);
  }
  layout->apply(Constraint::grid({{{{"name", 1}}, 1}, {{{"env", 3}, {"lfo", 1}}, 3}, {{{"pitch", 1}, {"amp", 1}}, 2}}));
  layout->activateConstraints();
  page.resize(400, 260);
  page.show();
  layout->activate();
  // Rows 1 : 3 : 2 of the 252 left by two gaps of 4; env three times as wide as lfo.
  EXPECT_EQ(layout->view("env")->geometry(), QRect(0, 46, 297, 126));
  EXPECT_EQ(layout->view("lfo")->geometry().right() + 1, 400);
  EXPECT_EQ(layout->view("amp")->geometry().bottom() + 1, 260);
  EXPECT_NEAR(layout->frame("env").width(), 3 * layout->frame("lfo").width(), 1e-9);
  EXPECT_TRUE(saveScreenshot(page, "shorthand-layout-grid"));
}

TEST(ShorthandLayout, NaturalSizesHuggingAndCompression) {
  QWidget container;
  auto* layout = new ShorthandLayout(&container);
  auto* label = new QLabel("Cutoff");
  layout->addView(label, "label");
  layout->addView(new QWidget, "rest");
  layout->addConstraints("|[label]-[rest]|");
  layout->activateConstraints();
  layout->solve(QSizeF(300, 40));
  // The label hugs its text; the plain view takes the rest.
  EXPECT_NEAR(layout->frame("label").width(), label->sizeHint().width(), 1e-9);
  EXPECT_NEAR(layout->frame("rest").width(), 300 - 8 - label->sizeHint().width(), 1e-9);
  // A longer text is a new natural size: the label grows at the next solve.
  const double before = layout->frame("label").width();
  label->setText("Cutoff Frequency");
  layout->invalidate();
  layout->solve(QSizeF(300, 40));
  EXPECT_NEAR(layout->frame("label").width(), label->sizeHint().width(), 1e-9);
  EXPECT_GT(layout->frame("label").width(), before);

  // A container laid out by constraints has no natural size, so nothing hugs it.
  EXPECT_FALSE(container.sizeHint().isValid());

  // A required width below the natural one wins over compression resistance.
  layout->addConstraint("label", LayoutAttribute::width, LayoutRelation::lessOrEqual, std::nullopt, LayoutAttribute::notAnAttribute,
                        1, 20);
  layout->activateConstraints();
  layout->solve(QSizeF(300, 40));
  EXPECT_NEAR(layout->frame("label").width(), 20, 1e-9);
}

TEST(ShorthandLayout, QuickGridAndAKeysPanel) {
  // The voice keys panel as its controls would sit, drawn at 400 × 52.
  QWidget panel;
  panel.setAutoFillBackground(true);
  auto* layout = new ShorthandLayout(&panel);
  auto box = [](const char* text, const char* color) {
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QString("background: %1;").arg(color));
    setContentHuggingPriority(label, Qt::Horizontal, 1);
    setContentCompressionResistancePriority(label, Qt::Horizontal, 1);
    return label;
  };
  layout->addView(box("Octave", "#f3d7b0"), "oct");
  layout->addView(box("Velocity", "#f3d7b0"), "velo");
  layout->addView(box("pads", "#b8e0f5"), "keys");
  layout->addView(box("off", "#dddddd"), "panic");
  layout->addConstraints("|-4-[oct(60)]-[velo(==oct)]-[keys(>=60)]-[panic(44)]-4-|", alignAllTop | alignAllBottom);
  layout->addConstraints("V:|-<=4-[oct]-<=4-|");
  layout->addConstraints("V:|-4-[oct]");
  layout->activateConstraints();
  panel.resize(400, 52);
  panel.show();
  layout->activate();
  EXPECT_EQ(layout->view("keys")->geometry(), QRect(140, 4, 204, 44));
  EXPECT_TRUE(saveScreenshot(panel, "keys-panel-layout-400"));

  // quickGrid registers by key or path, adds the views to the container and lays them out.
  QWidget container;
  ShorthandLayout grid(nullptr);
  auto* a = new QWidget;
  auto* b = new QWidget;
  auto* c = new QWidget;
  grid.quickGrid(&container, "",
                 {{{{a, std::nullopt, std::string("a")}, {b, SynthPath::parsePath("/op/1"), std::nullopt}}, 1},
                  {{{c, std::nullopt, std::string("c")}}, 1}});
  EXPECT_EQ(a->parentWidget(), &container);
  EXPECT_EQ(grid.view(SynthPath::parsePath("/op/1").layoutKey()), b);
  EXPECT_EQ(grid.visualFormats().size(), 3u);
}

}  // namespace ShorthandLayoutTests
