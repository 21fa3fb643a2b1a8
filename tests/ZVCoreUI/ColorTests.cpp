#include <gtest/gtest.h>

#include <cmath>

#include "ZVCore/UI/Color.h"
#include "ZVCore/UI/ColorGuide.h"

// Names of this file stay its own where test files are compiled together.
namespace ColorTests {

using namespace zv;

namespace {

void expectNear(const Rgba& a, const Rgba& b, double eps = 1e-9) {
  EXPECT_NEAR(a.r, b.r, eps);
  EXPECT_NEAR(a.g, b.g, eps);
  EXPECT_NEAR(a.b, b.b, eps);
  EXPECT_NEAR(a.a, b.a, eps);
}

double hueOf(const Rgba& c) { return std::get<2>(c.toOklabLchComponents()); }
double lightnessOf(const Rgba& c) { return std::get<0>(c.toOklabLchComponents()); }

}  // namespace

TEST(Color, HexTexts) {
  const Rgba plain = Rgba::fromHexString("#4acd7d");
  expectNear(plain, {0x4A / 255.0, 0xCD / 255.0, 0x7D / 255.0, 1});
  EXPECT_EQ(Rgba::fromHexString(" #4acd7d\n"), plain);
  EXPECT_EQ(Rgba::fromHexString("4acd7d"), plain);
  EXPECT_DOUBLE_EQ(Rgba::fromHexString("#4acd7d80").a, 0x80 / 255.0);
  EXPECT_EQ(Rgba::fromHexString("#4acd7d80").toHexString(), "#4acd7d");
  // Eight characters with the "0x" prefix: read with alpha.
  expectNear(Rgba::fromHexString("0xD0A65D"), {0, 0xD0 / 255.0, 0xA6 / 255.0, 0x5D / 255.0});
  // Not hexadecimal: opaque black; digits after the first stray character are ignored.
  EXPECT_EQ(Rgba::fromHexString("zz"), Rgba::black());
  EXPECT_EQ(Rgba::fromHexString("#12g456"), Rgba::fromHex(0x12));

  EXPECT_EQ(Rgba::fromHex(0x1000000, false), Rgba::white());
  const Rgba grey = Rgba::fromHexString("#ECECEC");
  EXPECT_EQ(grey.toHexString(), "#ececec");
  EXPECT_FALSE(grey.isEqualToHexString("#ECECEC"));
  EXPECT_TRUE(grey.isEqualToHexString("#ececec"));
  EXPECT_TRUE(grey.isEqualToHex(0xececec));
}

TEST(Color, ContrastAndAdjustments) {
  EXPECT_DOUBLE_EQ(Rgba::white().contrastRatio(Rgba::black()), 21);
  // A grey whose ratio against black is 4.5 to the last bit (at most 4.5): not enough for
  // standard text, which needs more than 4.5, enough for large text.
  const double target = 4.5 * 0.05 - 0.05;  // the grey's luminance
  double channel = std::pow(target, 1 / 2.4) * 1.055 - 0.055;
  while (Rgba::gray(channel).contrastRatio(Rgba::black()) > 4.5) channel = std::nextafter(channel, 0.0);
  const Rgba grey = Rgba::gray(channel);
  ASSERT_NEAR(grey.contrastRatio(Rgba::black()), 4.5, 1e-12);
  EXPECT_FALSE(grey.isContrasting(Rgba::black(), ContrastDisplayContext::standard));
  EXPECT_TRUE(grey.isContrasting(Rgba::black(), ContrastDisplayContext::standardLargeText));
  EXPECT_TRUE(Rgba::white().isContrasting(Rgba::black(), ContrastDisplayContext::enhanced));

  // A colour made readable on a background keeps its hue and moves away from the background no
  // further than it must; one readable already stays as it is.
  struct Case {
    const char* what;
    Rgba colour, background;
    ContrastDisplayContext context;
    bool darker;
  };
  const Case cases[] = {
      {"pale lavender on lavender grey", Rgba::fromHexString("#c3bfeb"), Rgba::fromHexString("#e1e0e9"), ContrastDisplayContext::standard,
       true},
      {"light orange on near white", Rgba::fromHexString("#f9a644"), Rgba::fromHexString("#fefbf9"), ContrastDisplayContext::enhanced,
       true},
      {"dark red on a dark panel", Rgba::fromHexString("#8a1a14"), Rgba::fromHexString("#2a2422"), ContrastDisplayContext::standard, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(c.colour.isContrasting(c.background, c.context));
    const Rgba readable = c.colour.contrasting(c.background, c.context);
    EXPECT_TRUE(readable.isContrasting(c.background, c.context));
    EXPECT_LT(readable.contrastRatio(c.background), minimumContrastRatio(c.context) + 0.05) << "further than needed";
    EXPECT_NEAR(std::get<2>(readable.toOklabLchComponents()), std::get<2>(c.colour.toOklabLchComponents()), 2);
    EXPECT_EQ(readable.luminance() < c.colour.luminance(), c.darker);
  }
  const Rgba navy = Rgba::fromHexString("#1d2a6e");
  EXPECT_EQ(navy.contrasting(Rgba::fromHexString("#e1e0e9")), navy);
  // Where nothing of the hue is enough, the far end: black on a mid grey that white reads less on.
  EXPECT_EQ(Rgba::fromHexString("#7a7a9a").contrasting(Rgba::gray(0.5), ContrastDisplayContext::enhanced), Rgba::black());

  const Rgba lighter = Rgba::black().lighter(0.2);
  EXPECT_NEAR(std::get<2>(lighter.toHSLComponents()), 0.2, 1e-12);
  EXPECT_EQ(lighter.a, 1);
  EXPECT_NEAR(lighter.r, 0.2, 1e-12);

  EXPECT_EQ(Rgba::mixedHue(10, 350), -20);
  EXPECT_EQ(Rgba::mixedHue(350, 10), 20);
  EXPECT_EQ(Rgba::mixedHue(0, 180), 180);

  const Rgba red{1, 0, 0, 1}, blue{0, 0, 1, 0.5};
  EXPECT_EQ(red.mixed(blue, 1.5), blue);
  EXPECT_EQ(red.mixed(blue, 0), red);
  expectNear(red.mixed(blue, 0.5), {0.5, 0, 0.5, 0.75});
  // HSL round trip of a saturated colour, and a hue turn of a third.
  expectNear(Rgba::fromHSL(std::get<0>(red.toHSLComponents()), 1, 0.5), red);
  expectNear(red.adjustedHue(120), {0, 1, 0, 1}, 1e-9);
}

TEST(Color, LabAndOklab) {
  // Oklab of sRGB white is L 1, no chroma; black L 0.
  const auto [L, a, b] = Rgba::white().toOklabComponents();
  EXPECT_NEAR(L, 1, 1e-6);
  EXPECT_NEAR(a, 0, 1e-6);
  EXPECT_NEAR(b, 0, 1e-6);
  const Rgba orange = Rgba::fromHexString("#db8a2d");
  const auto [oL, oa, ob] = orange.toOklabComponents();
  expectNear(Rgba::fromOklab(oL, oa, ob), orange, 1e-6);
  // Lab of white is 100, 0, 0 within its rounding; and back.
  const auto [labL, labA, labB] = Rgba::white().toLabComponents();
  EXPECT_NEAR(labL, 100, 0.01);
  EXPECT_NEAR(labA, 0, 0.01);
  EXPECT_NEAR(labB, 0, 0.01);
  expectNear(Rgba::fromLab(labL, labA, labB), Rgba::white(), 0.002);

  EXPECT_EQ(Rgba::maxOklabChroma(0, 30), 0);
  EXPECT_EQ(Rgba::maxOklabChroma(1, 30), 0);
  for (double hue : {0.0, 90.0, 200.0, 300.0}) {
    const double c = Rgba::maxOklabChroma(0.5, hue);
    EXPECT_GT(c, 0);
    EXPECT_LT(c, 0.4);
  }
  // Too much chroma is clipped per channel, not reduced.
  const Rgba clipped = Rgba::fromOklch(0.96, 0.3, 30);
  EXPECT_EQ(clipped.r, 1);
}

TEST(Color, Gradient) {
  const Rgba red{1, 0, 0, 1}, blue{0, 0, 1, 1};
  const DynamicGradient gradient({red, blue});
  EXPECT_EQ(gradient.pickColorAt(0), red);
  EXPECT_EQ(gradient.pickColorAt(1), blue);
  EXPECT_EQ(gradient.pickColorAt(-3), red);
  EXPECT_EQ(gradient.pickColorAt(0.5, DynamicColorSpace::oklab), red.mixed(blue, 0.5, DynamicColorSpace::oklab));
  EXPECT_EQ(gradient.pickColorAt(std::nan("")), Rgba::black());
  EXPECT_EQ(gradient.colorPalette(3), (std::vector<Rgba>{red, red.mixed(blue, 0.5), blue}));
  EXPECT_EQ(gradient.colorPalette(1), std::vector<Rgba>{red});
  EXPECT_TRUE(DynamicGradient({}).colorPalette(4).empty());
}

TEST(ColorGuide, Derivation) {
  ColorGuide guide;
  ASSERT_EQ(guide.colorCount(), 4);
  const double hue0 = hueOf(Rgba::fromHexString("#db8a2d"));
  EXPECT_NEAR(hueOf(guide.tintColor(1)), hueOf(Rgba::fromHexString("#15a9e8")), 0.5);
  EXPECT_DOUBLE_EQ(guide.primaryHue, hue0);

  EXPECT_EQ(guide.textColor(0), Rgba::fromOklch(0.1, 0.025, hue0));
  guide.darkMode = true;
  EXPECT_EQ(guide.textColor(0), Rgba::fromOklch(0.95, 0.02, hue0));
  EXPECT_EQ(guide.borderColor(0), Rgba::fromOklch(0.4, 0.05, hue0));
  EXPECT_EQ(guide.bankCellBackgroundColor(2), guide.panelBackgroundColor(2));
  for (bool dark : {false, true}) {
    guide.darkMode = dark;
    for (int level = 0; level < 4; ++level) {
      EXPECT_EQ(guide.secondaryBackgroundColor(level), guide.panelBackgroundColor(level));
      EXPECT_EQ(guide.ctrlValueBackgroundColor(level), guide.tertiaryBackgroundColor(level));
    }
  }

  // A grey becomes an accent of lightness 0.88; an sRGB blue (cusp below 0.62) one of 0.62;
  // an sRGB green (cusp above 0.85) one of 0.85. Black derives like a grey.
  struct Case {
    const char* hex;
    double accentL;
  };
  for (const Case& c : {Case{"#808080", 0.88}, Case{"#0000ff", 0.62}, Case{"#00ff00", 0.85}, Case{"#000000", 0.88}}) {
    SCOPED_TRACE(c.hex);
    const ColorGuide one(std::vector<std::string>{c.hex});
    EXPECT_NEAR(lightnessOf(one.tintColor(0)), c.accentL, 0.002);
  }

  EXPECT_TRUE(ColorGuide(std::vector<std::string>{"#db8a2d"}, true).darkMode);
}

TEST(ColorGuide, EmptyListAndLevelsPastTheGuide) {
  // An empty list would leave every accessor without a colour: it gives the default guide.
  const ColorGuide empty(std::vector<std::string>{});
  EXPECT_EQ(empty.colorCount(), 4);
  EXPECT_EQ(empty.textColor(3), ColorGuide().textColor(3));
  // Pages ask for level 2 of two-colour modules: the last level answers.
  const ColorGuide two(std::vector<std::string>{"#db8a2d", "#15a9e8"});
  EXPECT_EQ(two.panelBackgroundColor(2), two.panelBackgroundColor(1));
  EXPECT_EQ(two.textColor(-1), two.textColor(0));
}

TEST(MainWindowColors, ByAppearance) {
  MainWindowColors light(145, false), dark(145, true);
  EXPECT_EQ(light.windowBackground().toHexString(), "#ececec");
  EXPECT_EQ(dark.windowBackground().toHexString(), "#1e1e1e");
  EXPECT_EQ(light.identityDot(), Rgba::fromOklch(0.62, 0.25, 145));
  EXPECT_EQ(dark.identityDot(), light.identityDot());
  EXPECT_EQ(dark.tileLeftBar(), Rgba::fromOklch(0.70, 0.22, 145));
  EXPECT_EQ(light.tileLeftBar(), Rgba::fromOklch(0.68, 0.22, 145));
  EXPECT_EQ(dark.titlebarBorder(), Rgba::gray(1, 0.09));
  EXPECT_EQ(MainWindowColors::selectedRowDot(), Rgba::gray(1, 0.85));

  ColorGuide guide;
  guide.darkMode = true;
  const MainWindowColors fromGuide(guide);
  EXPECT_EQ(fromGuide.hue, guide.primaryHue);
  EXPECT_TRUE(fromGuide.darkMode);
}

}  // namespace ColorTests
