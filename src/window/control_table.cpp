// SPDX-License-Identifier: GPL-3.0-or-later
// The rows of the main window's control table.
#include "window/control_table.h"

#include <array>

#include "service/languages.h"
#include "window/author.h"

namespace quenmor::window {
namespace {

using K = ControlKind;
// Rows are filled by position, so a row that sets one of the trailing fields must also spell out
// each field before it, defaults included: cmdUnloadAgent names kWindowFont, the default face,
// only to reach kOff. BuildControls applies this value with setEnabled(), so it becomes the
// control's own flag, apart from the state of the frame around it.
constexpr Enabled kOff = Enabled::kNo;
// This is the default, written out only in rows that go on to set a later field.
constexpr Enabled kOn = Enabled::kYes;
// An option pair needs one selected button: MakeWidget gives an unselected one click focus only,
// so a pair with none selected could not be reached with Tab. Both pairs here start on their
// "True" button.
constexpr Checked kSelected = Checked::kYes;
// A placeholder for kinds that have no check: txtSpeak passes it to reach its tooltip, lstSpeakLng
// to reach its sorting and items, and MakeWidget does not read it for either.
constexpr Checked kClear = Checked::kNo;

// The language list's entries: the captions of the speech languages, in their table's order.
constexpr auto kLanguages = [] {
    // The size comes from the service's table, so a language added there gets its entry here
    // without an edit. The entries are views of that table's captions, not copies of their
    // characters.
    std::array<std::string_view, service::kLanguages.size()> captions{};
    for (std::size_t index = 0; index < captions.size(); ++index)
        captions[index] = service::kLanguages[index].caption;
    // The finished array is held in a constant at namespace scope because the lstSpeakLng row
    // keeps only a span of it, which must stay valid as long as the row does. MakeWidget sorts
    // that row's captions without regard to case, so a position in the list on screen need not be
    // the language's index in the service's table.
    return captions;
}();

// A frame must stand before its contents, since BuildControls looks the parent up by name among
// the controls already built and ends the program if it is not there. Names must be unique for the
// same lookup. Places are left, top, width and height in twips, measured from the parent: at 96
// dpi, 15 twips make a pixel, so a frame 5760 wide takes 384. Labels and links use only their left
// and top. Tab numbers, not row order, set the Tab cycle: cmdMoveTo (25) comes before txtMoveToY
// (26) and txtMoveToX (27). They must differ, as the sort leaves equal ones in no fixed order.
constexpr std::array kRows = std::to_array<ControlRow>({
    // The frames: a left column of four, a right column of three, two nested in fraCommands.
    {"fraGlob", K::kFrame, "", "Global", {120, 0, 5760, 1060}, 0},
    {"fraAnim", K::kFrame, "", "Animation", {120, 1080, 5760, 1425}, 9},
    {"fraSpeaking", K::kFrame, "", "Speaking", {120, 2520, 5760, 1785}, 16},
    {"fraCordDim", K::kFrame, "", "Dimentions", {120, 4320, 5760, 700}, 30},
    {"fraPopUp", K::kFrame, "", "PopUp", {6000, 0, 4060, 1065}, 37},
    {"fraCord", K::kFrame, "", "Cordinates", {6000, 1080, 4060, 1060}, 44},
    {"fraCommands", K::kFrame, "", "Commands", {6000, 2160, 4060, 2505}, 51},
    {"fraEnabled", K::kFrame, "fraCommands", "Enabled", {120, 1320, 1860, 615}, 58},
    {"fraVisible", K::kFrame, "fraCommands", "Visible", {2080, 1320, 1860, 615}, 61},

    // fraGlob: the character file and identifier, loading, unloading, showing, hiding.
    {"lblName(0)", K::kLabel, "fraGlob", "Agent File", {120, 285, 1095, 240}, 7},
    {"txtAgent", K::kText, "fraGlob", "Merlin.acs", {1320, 240, 1620, 350}, 1},
    {"cmdLoadAgent", K::kButton, "fraGlob", "Load Agent", {3000, 240, 1300, 350}, 2},
    {"cmdUnloadAgent",
     K::kButton,
     "fraGlob",
     "Unload Agent",
     {4320, 240, 1300, 350},
     3,
     kWindowFont,
     kOff},
    {"lblName(1)", K::kLabel, "fraGlob", "Agent Name", {120, 640, 1050, 240}, 8},
    {"txtAgName", K::kText, "fraGlob", "Merlin", {1320, 600, 1620, 350}, 4},
    {"cmdShow", K::kButton, "fraGlob", "Show Agent", {3000, 600, 1300, 350}, 5},
    {"cmdHide", K::kButton, "fraGlob", "Hide Agent", {4320, 600, 1300, 350}, 6},

    // fraAnim: animation speed and list, moving.
    {"lblName(2)", K::kLabel, "fraAnim", "Agent animation speed", {120, 285, 1965, 240}, 11},
    {"txtAnimationSpeed", K::kText, "fraAnim", "1000", {2160, 240, 855, 350}, 10},
    {"Check1", K::kCheck, "fraAnim", "Reset After Animation", {3120, 300, 2415, 195}, 12},
    {"lblName(3)", K::kLabel, "fraAnim", "Agent animations list", {120, 600, 1785, 240}, 15},
    {"AnimationList", K::kList, "fraAnim", "", {2160, 600, 2060, 330}, 14, kListFont},
    {"cmdAnimate", K::kButton, "fraAnim", "Animate", {4320, 600, 1300, 350}, 13, kSansSerifFont},
    {"lblName(4)", K::kLabel, "fraAnim", "X Cordinat", {120, 1005, 900, 240}, 28},
    {"txtMoveToX", K::kText, "fraAnim", "100", {1080, 960, 975, 350}, 27},
    {"lblName(5)", K::kLabel, "fraAnim", "Y Cordinat", {2280, 1005, 885, 240}, 29},
    {"txtMoveToY", K::kText, "fraAnim", "100", {3240, 960, 975, 360}, 26},
    {"cmdMoveTo", K::kButton, "fraAnim", "Move to", {4320, 960, 1300, 350}, 25},

    // fraSpeaking: language, speech, sound file, thought.
    {"Label2(0)", K::kLabel, "fraSpeaking", "Agent Speaking Language", {120, 280, 2220, 240}, 17},
    {"lstSpeakLng",
     K::kList,
     "fraSpeaking",
     "",
     {2400, 240, 3230, 330},
     18,
     kListFont,
     kOn,
     kClear,
     {},
     Sorted::kYes,
     kLanguages},
    {"txtSpeak",
     K::kText,
     "fraSpeaking",
     "Enter speak text here!",
     {120, 600, 4130, 350},
     19,
     kWindowFont,
     kOn,
     kClear,
     "Use \"|\" for random"},
    {"cmdSpeak", K::kButton, "fraSpeaking", "Speak", {4320, 600, 1300, 350}, 20},
    {"txtPlay", K::kText, "fraSpeaking", "sample.wav", {120, 960, 4130, 360}, 22},
    {"cmdPlay", K::kButton, "fraSpeaking", "Play wav/lwv", {4320, 960, 1300, 350}, 21},
    {"txtThink", K::kText, "fraSpeaking", "Enter think text here!", {120, 1320, 4130, 350}, 23},
    {"cmdThink", K::kButton, "fraSpeaking", "Think", {4320, 1320, 1300, 350}, 24},

    // fraCordDim: the character's size.
    {"Label2(1)", K::kLabel, "fraCordDim", "Height", {120, 300, 540, 240}, 31},
    {"txtAgentHeight", K::kText, "fraCordDim", "256", {720, 240, 735, 350}, 33},
    {"Label2(2)", K::kLabel, "fraCordDim", "Width", {1560, 300, 495, 240}, 34},
    {"txtAgentWidth", K::kText, "fraCordDim", "256", {2160, 240, 735, 350}, 35},
    {"cmdResizeAgent",
     K::kButton,
     "fraCordDim",
     "Resize Agent",
     {3000, 240, 1300, 350},
     32,
     kSansSerifFont},
    {"cmdSetAgOrigSize",
     K::kButton,
     "fraCordDim",
     "Original Size",
     {4320, 240, 1300, 350},
     36,
     kSansSerifFont},

    // fraPopUp: the character's pop-up menu.
    {"chkShowPopUp", K::kCheck, "fraPopUp", "Hide PopUp Menu", {120, 240, 1815, 315}, 38},
    {"Label2(4)", K::kLabel, "fraPopUp", "Left", {120, 640, 315, 240}, 41},
    {"txtPopUpLeft", K::kText, "fraPopUp", "100", {480, 600, 735, 350}, 42},
    {"Label2(3)", K::kLabel, "fraPopUp", "Right", {1320, 645, 435, 240}, 40},
    {"txtPopUpRight", K::kText, "fraPopUp", "100", {1800, 600, 735, 350}, 43},
    {"cmdShowPopUp", K::kButton, "fraPopUp", "Show PopUp", {2640, 600, 1300, 350}, 39},

    // fraCord: the character's screen position.
    {"Label2(6)", K::kLabel, "fraCord", "X Cord", {120, 300, 585, 240}, 48},
    {"txtAgLeft", K::kText, "fraCord", "100", {840, 240, 1215, 350}, 46},
    {"Label2(5)", K::kLabel, "fraCord", "Y Cord", {2100, 280, 570, 240}, 47},
    {"txtAgTop", K::kText, "fraCord", "100", {2760, 240, 1215, 350}, 45},
    {"cmdSetAgCords", K::kButton, "fraCord", "Set Cordinats", {120, 600, 1905, 350}, 50},
    {"cmdGetAgCords", K::kButton, "fraCord", "Get Cordinats", {2040, 600, 1905, 350}, 49},

    // fraCommands: a voice command's name, caption, voice and flags.
    {"Label2(7)", K::kLabel, "fraCommands", "Name", {120, 300, 495, 240}, 53},
    {"txtName", K::kText, "fraCommands", "TimeCommand", {840, 240, 3105, 360}, 52},
    {"Label2(8)", K::kLabel, "fraCommands", "Caption", {120, 645, 645, 240}, 54},
    {"txtCaption", K::kText, "fraCommands", "What's &Time?", {840, 600, 3100, 360}, 55},
    {"Label2(9)", K::kLabel, "fraCommands", "Voice", {120, 1000, 465, 240}, 56},
    {"txtVoice", K::kText, "fraCommands", "What is Time", {840, 960, 3100, 360}, 57},
    {"cmdRemoveCmd",
     K::kButton,
     "fraCommands",
     "Remove Command",
     {120, 2040, 1905, 350},
     65,
     kWindowFont,
     kOff},
    {"cmdAddCmd", K::kButton, "fraCommands", "Add Command", {2040, 2040, 1905, 350}, 64},
    {"optEnabled(0)", K::kOption, "fraEnabled", "False", {120, 240, 800, 255}, 60},
    {"optEnabled(1)",
     K::kOption,
     "fraEnabled",
     "True",
     {960, 240, 800, 255},
     59,
     kWindowFont,
     kOn,
     kSelected},
    {"optVisible(0)", K::kOption, "fraVisible", "False", {120, 240, 800, 255}, 62},
    {"optVisible(1)",
     K::kOption,
     "fraVisible",
     "True",
     {960, 240, 800, 255},
     63,
     kWindowFont,
     kOn,
     kSelected},

    // The credits below the right column.
    {"Label1", K::kLabel, "", "Author:", {6000, 4760, 645, 240}, 67},
    {"lblMailTo", K::kLink, "", kAuthorNameGivenFirst, {6720, 4755, 1125, 240}, 66, kLinkFont},
    {"lblGoURL", K::kLink, "", "Goto My Web page", {8400, 4755, 1620, 240}, 68, kLinkFont},
});

}  // namespace

// The rows live as long as the program, so callers may keep pointers to them, as SetTabOrder does
// while it sorts the stops.
std::span<const ControlRow> ControlTable() {
    // The array converts to a span that carries its row count, so no row is copied and callers
    // need no separate size.
    return kRows;
}

}  // namespace quenmor::window
