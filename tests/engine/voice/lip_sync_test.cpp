// SPDX-License-Identifier: GPL-3.0-or-later
// The phoneme to mouth shape table and the rules of the mouth timeline.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/voice/mouth_timeline.h"
#include "engine/voice/phoneme_mouths.h"

namespace quenmor::engine {

// Tests two steps of lip movement: the lookup of a mouth shape for a phoneme, run over one table
// of cases, and the building of a mark list from timed shapes. The timeline tests each feed a new
// MouthTimeline through Add and then check what Finish returns for a given end time. PrintTo lets
// GoogleTest show a mark readably; it stands outside the unnamed namespace because GoogleTest
// finds it by argument-dependent lookup.
void PrintTo(const MouthMark& mark, std::ostream* out) {
    *out << "{" << mark.at_ms << " ms, shape " << static_cast<int>(mark.shape) << "}";
}

namespace {

struct PhonemeCase {
    std::string phoneme;
    // Empty is an answer of its own, distinct from Closed: "_" must give Closed, "(en)" no shape
    // at all.
    std::optional<MouthShape> shape;
};

class PhonemeMouthTest : public ::testing::TestWithParam<PhonemeCase> {};

TEST_P(PhonemeMouthTest, PicksTheShapeOfTheSound) {
    EXPECT_EQ(MouthForPhoneme(GetParam().phoneme), GetParam().shape) << GetParam().phoneme;
}

// Several symbols begin with another one, so the first character cannot decide alone: "t" is
// TongueUp but "tS" is TeethClosed.
INSTANTIATE_TEST_SUITE_P(
    Phonemes, PhonemeMouthTest,
    ::testing::Values(
        // Lips, teeth, tongue.
        PhonemeCase{"p", MouthShape::Closed}, PhonemeCase{"b", MouthShape::Closed},
        PhonemeCase{"m", MouthShape::Closed}, PhonemeCase{"f", MouthShape::TeethOnLip},
        PhonemeCase{"v", MouthShape::TeethOnLip}, PhonemeCase{"s", MouthShape::TeethClosed},
        PhonemeCase{"tS", MouthShape::TeethClosed}, PhonemeCase{"t", MouthShape::TongueUp},
        PhonemeCase{"l", MouthShape::TongueUp}, PhonemeCase{"k", MouthShape::MidOpen},
        // Vowels by openness and rounding.
        PhonemeCase{"a", MouthShape::Wide}, PhonemeCase{"A:", MouthShape::Wide},
        PhonemeCase{"aI", MouthShape::Wide}, PhonemeCase{"@", MouthShape::MidOpen},
        PhonemeCase{"i:", MouthShape::MidOpen}, PhonemeCase{"oU", MouthShape::SlightlyRounded},
        PhonemeCase{"O:", MouthShape::SlightlyRounded}, PhonemeCase{"u:", MouthShape::Puckered},
        PhonemeCase{"w", MouthShape::Puckered},
        // Russian palatalised consonants and reduced vowels, Turkish rounded front vowels.
        PhonemeCase{"m;", MouthShape::Closed}, PhonemeCase{"t;", MouthShape::TongueUp},
        PhonemeCase{"@-", MouthShape::MidOpen}, PhonemeCase{"W", MouthShape::SlightlyRounded},
        // Pauses close the mouth; markers that are no sound leave it as it is.
        PhonemeCase{"_", MouthShape::Closed}, PhonemeCase{"_:", MouthShape::Closed},
        PhonemeCase{"(en)", std::nullopt}, PhonemeCase{"(ru)", std::nullopt},
        PhonemeCase{";", std::nullopt}, PhonemeCase{"", std::nullopt},
        // Something never seen still moves the mouth.
        PhonemeCase{"Q*", MouthShape::MidOpen}));

// The parentheses of this call keep the commas of a braced list from splitting the arguments of
// EXPECT_EQ.
std::vector<MouthMark> Marks(std::initializer_list<MouthMark> marks) {
    return marks;
}

TEST(MouthTimelineTest, StartsClosedDropsRepeatsAndEndsClosed) {
    MouthTimeline timeline;
    timeline.Add(10, MouthShape::MidOpen);
    timeline.Add(20, MouthShape::MidOpen);
    timeline.Add(30, MouthShape::Puckered);
    // The marks at 0 and 100 come from the timeline itself. The one at 20 is gone because MidOpen
    // has held since 10.
    EXPECT_EQ(timeline.Finish(100), Marks({{0, MouthShape::Closed},
                                           {10, MouthShape::MidOpen},
                                           {30, MouthShape::Puckered},
                                           {100, MouthShape::Closed}}));
}

TEST(MouthTimelineTest, ClosingFromWideGoesThroughHalfOpen) {
    MouthTimeline timeline;
    timeline.Add(100, MouthShape::Wide);
    timeline.Add(300, MouthShape::Closed);
    // The mouth is already Closed from 300 on, so Finish(400) adds no further mark.
    EXPECT_EQ(timeline.Finish(400),
              Marks({{0, MouthShape::Closed},
                     {100, MouthShape::Wide},
                     {300 - MouthTimeline::kInBetween_ms, MouthShape::MidOpen},
                     {300, MouthShape::Closed}}));
}

TEST(MouthTimelineTest, ShortWideShapeKeepsHalfItsTime) {
    MouthTimeline timeline;
    timeline.Add(100, MouthShape::Wide);
    timeline.Add(120, MouthShape::Closed);
    const auto marks = timeline.Finish(200);
    // ASSERT stops the test here on a wrong size, since the next lines index into the list.
    ASSERT_EQ(marks.size(), 4u);
    EXPECT_EQ(marks[1], (MouthMark{100, MouthShape::Wide}));
    // Wide lasts 20 ms, from 100 to 120, so the half-open mark falls at 100 + 20 / 2 = 110.
    EXPECT_EQ(marks[2], (MouthMark{110, MouthShape::MidOpen}));
}

TEST(MouthTimelineTest, TimeNeverRunsBackAndNothingLiesPastTheEnd) {
    MouthTimeline timeline;
    timeline.Add(50, MouthShape::MidOpen);
    timeline.Add(40, MouthShape::Puckered);  // late event: taken at the time already reached
    timeline.Add(500, MouthShape::TongueUp);
    // Puckered moves from 40 to 50 and replaces the MidOpen mark there, so no two marks share a
    // time. TongueUp at 500 leaves no mark.
    EXPECT_EQ(
        timeline.Finish(200),
        Marks({{0, MouthShape::Closed}, {50, MouthShape::Puckered}, {200, MouthShape::Closed}}));
}

}  // namespace
}  // namespace quenmor::engine
