/*
 * Holds the names and integer values that scripts see as constants, and the class and record
 * names, as six fixed tables. Each table is exposed through an accessor that returns a span over
 * it. The tables are constexpr arrays with static storage, so every span stays valid for the whole
 * run and needs no copying or freeing. A constant's value only has meaning inside its comment
 * group, because most groups start again at 0 and values repeat across groups. The order of
 * entries inside a group does not set any value, since each entry carries its own number.
 */
#include "host/app/registration_tables.h"

#include <iterator>

namespace host {

namespace {

// Several groups list entries out of value order, so read each entry's own number rather than its
// position. For example, the event kinds put 27 and 28 before 25 and 26, the template kinds put
// ftTypes 7 after ftMembers 8, and the display types put fdtGuide 3 after fdtBasketPopup 4. The
// event numbering skips 4, which the second block supplies as tbeOnChange. It also skips 7, and
// the template kinds skip 12.
constexpr ScriptConstant kFirstConstants[] = {
    // type selector
    {"mvTypeDefault", 0}, {"mvTypeFirst", 1}, {"mvTypeSecond", 2},
    // replace flags
    {"rfReplaceAll", 0}, {"rfIgnoreCase", 1},
    // corners
    {"crAllCorners", 0},
    // layout alignment
    {"alNone", 0}, {"alTop", 1}, {"alLeft", 2}, {"alRight", 3}, {"alBottom", 4}, {"alMostTop", 5},
    {"alMostBottom", 6}, {"alMostLeft", 7}, {"alMostRight", 8}, {"alClient", 9}, {"alContents", 10},
    {"alCenter", 11}, {"alVertCenter", 12}, {"alHorzCenter", 13}, {"alHorizontal", 14}, {"alVertical", 15},
    {"alScale", 16}, {"alFit", 17}, {"alFitLeft", 18}, {"alFitRight", 19},
    // interactive gestures
    {"igZoom", 0}, {"igPan", 1}, {"igRotate", 2}, {"igTwoFingerTap", 3}, {"igPressAndTap", 4}, {"igLongTap", 5},
    // styled-setting groups
    {"ssFamily", 0}, {"ssSize", 1}, {"ssStyle", 2}, {"ssFontColor", 3},
    // edit field kinds
    {"taString", 0}, {"taFloat", 3}, {"taDate", 5},
    // events (the base form's event kinds; OnFormResize has no constant)
    {"tbeOnClick", 0}, {"tbeOnEnter", 1}, {"tbeOnExit", 2}, {"tbeOnItemClick", 3}, {"tbeOnGetQRCode", 5},
    {"tbeOnTimer", 6}, {"tbeOnFormActivate", 8}, {"tbeOnFormClose", 9}, {"tbeOnFormCloseQuery", 10},
    {"tbeOnFormDeactivate", 11}, {"tbeOnFormHide", 12}, {"tbeOnFormShow", 13}, {"tbeOnMotionSensorChoosing", 14},
    {"tbeOnMotionSensorStateChanged", 15}, {"tbeOnMQTTStatusChanged", 16}, {"tbeOnMQTTPublishReceived", 17},
    {"tbeOnVirtualKeyboardShown", 18}, {"tbeOnVirtualKeyboardHidden", 19}, {"tbeOnGridCellClick", 20},
    {"tbeOnGesture", 21}, {"tbeOnMouseDown", 22}, {"tbeOnMouseMove", 23}, {"tbeOnMouseUp", 24},
    {"tbeOnKeyUp", 27}, {"tbeOnKeyDown", 28}, {"tbeOnProGridCellClick", 25}, {"tbeOnProGridCellDblClick", 26},
    // template kinds
    {"ftItems", 1}, {"ftProducts", 2}, {"ftCustomers", 3}, {"ftTasks", 4}, {"ftEmployees", 5}, {"ftThreads", 6},
    {"ftMembers", 8}, {"ftTypes", 7}, {"ftGroups", 9}, {"ftMasters", 10}, {"ftActivities", 11},
    {"ftBaseCustoms", 13}, {"ftThreadsView", 14}, {"ftPollexs", 15},
    // display types
    {"fdtNone", 0}, {"fdtSingle", 1}, {"fdtBasket", 2}, {"fdtBasketPopup", 4}, {"fdtGuide", 3},
    {"fdtBasketCheckList", 5}, {"fdtBasketWithMaster", 6},
    // list objects
    {"loDefault", 0}, {"loProListView", 1}, {"loAlListView", 2}, {"loTmListView", 3},
    // record options
    {"froReadOnly", 0}, {"froAddNew", 1}, {"froAddNewDetail", 2}, {"froUpdate", 3},
    // filter options
    {"ffoNoFilter", 0}, {"ffoDoFilter", 1}, {"ffoDoFilterWithEmpty", 2},
    // dataset locate options
    {"loPartialKey", 1}, {"loCaseInsensitive", 0},
    // orientation sensor type
    {"ostTilt", 0}, {"ostHeading", 1},
    // fill kinds
    {"fbkNone", 0}, {"fbkSolid", 1}, {"fbkGradient", 2}, {"fbkBitmap", 3}, {"fbkResource", 4},
    // fill bitmap wrap
    {"fbwmTile", 0}, {"fbwmTileOriginal", 1}, {"fbwmTileStretch", 2},
    // sides
    {"sdTop", 0}, {"sdLeft", 1}, {"sdBottom", 2}, {"sdRight", 3},
    // form border styles
    {"fbsNone", 0}, {"fbsSingle", 1}, {"fbsSizeable", 2}, {"fbsToolWindow", 3}, {"fbsSizeToolWin", 4},
    // window states
    {"fwsNormal", 0}, {"fwsMinimized", 1}, {"fwsMaximized", 2},
    // form positions
    {"fpDesigned", 0}, {"fpDefault", 1}, {"fpDefaultPosOnly", 2}, {"fpDefaultSizeOnly", 3},
    {"fpScreenCenter", 4}, {"fpDesktopCenter", 5}, {"fpMainFormCenter", 6}, {"fpOwnerFormCenter", 7},
    // styled text alignment
    {"palLeading", 0}, {"palCenter", 1}, {"palTrailing", 2},
    // list view layouts
    {"lvList", 0}, {"lvIcon", 1}, {"lvWaterfall", 2},
    // virtual keyboard types
    {"vktDefault", 0}, {"vktNumsAndPunctuation", 1}, {"vktNumberPad", 2}, {"vktPhonePad", 3},
    {"vktAlphabet", 4}, {"vktURL", 5}, {"vktNamePhonePad", 6}, {"vktEmailAddress", 7},
    {"vktDecimalNumberPad", 8},
    // REST methods
    {"rmPost", 0}, {"rmPut", 1}, {"rmGet", 2}, {"rmDelete", 3}, {"rmPatch", 4},
    // grid selection modes
    {"smNone", 0}, {"smSingleCell", 1}, {"smSingleRow", 2}, {"smSingleColumn", 3},
};

// The second block adds names to groups that the first block also feeds: tbeOnChange fills event
// kind 4. Its entries are likewise not in value order. mvCaption 0 follows mvText6 7, and fsItalic
// 1 follows fsStrikeOut 3.
constexpr ScriptConstant kSecondConstants[] = {
    // list item slots
    {"mvText", 1}, {"mvText1", 2}, {"mvText2", 3}, {"mvText3", 4}, {"mvText4", 5}, {"mvText5", 6},
    {"mvText6", 7}, {"mvCaption", 0}, {"mvImage1", 8}, {"mvImage2", 9}, {"mvRecord_GUID", 10},
    // auto-resize directions
    {"mvHorizontal", 0}, {"mvVertical", 1},
    // events
    {"tbeOnChange", 4},
    // gradient directions
    {"mvGNone", 0}, {"mvGVertical", 1}, {"mvGHorizontal", 2}, {"mvGCross", 3},
    // chart types
    {"mvCLine", 0}, {"mvCBar", 1}, {"mvCPie", 2}, {"mvCSizedPie", 3},
    // font styles
    {"fsBold", 0}, {"fsUnderline", 2}, {"fsStrikeOut", 3}, {"fsItalic", 1},
    // menu sides: the menu position's order, right first
    {"mvLeft", 1}, {"mvRight", 0},
};

// Holds plain class names with no values. Records and a few further classes are kept in their own
// tables so that each accessor can hand them out as a separate block.
constexpr const char *kFirstClasses[] = {
    "TForm", "TMemo", "TMvSyntaxMemo", "TButton", "TEdit", "TComboEdit", "TListBox", "TLabel", "TCheckBox",
    "TRadioButton", "TImage", "TBitmap", "TCircle", "TMultiResBitmap", "TCanvas", "TMvWebBrowser",
    "TLinkGridToDataSource", "TBindSourceDB", "TBindingsList", "TMvExpander", "TDataSource", "TMVProGrid",
    "TMVDataSource", "TMvStringList", "TStringList", "TMvHttp", "TIdHTTPRequest", "TStrings", "TOpenFormParams",
    "TmvRemoteService", "TmvGameEngine", "TmvDeviceManager", "TmvEMartServices", "TmvOpenAIEngine", "TmvUnit",
    "TGrid", "TMvStringGrid", "TColumn", "TStream", "TBytesStream", "TFileStream", "TmvPythonEngine",
    "TmvPrinterServices", "TmvConsole", "TPSelectedInfo", "TMrvApp", "TUniConnection", "TUniQuery", "TDataSet",
    "TField", "TStyleBook", "TMvJSONQuery", "TApplication", "TFrmMorvaneBasisForm", "TFrmMorvaneBasisGuide",
    "TmvForm", "TmvGameForm", "TmvStyleForm", "TmvDrawForm", "TmvSyntaxForm", "TmvPythonForm", "TPythonEngine",
    "TRectangle", "TMvRecTangle", "TmvControl", "TBitmapListAnimation", "TMvBitMapListAnimation", "TmvGuideForm",
    "TUxPageControl", "TUxPageControlPages", "TUxMemo", "TUxRadioGroupTitle", "TMvSyntaxMemo", "TBasisControl",
    "TFmxObject", "TMvSQLQuery", "TMvSQLiteQuery", "TMvLabel", "TMvEdit", "TMvButton", "TMvListView",
    "TMvProEdit", "TMvProLabel", "TMvProPanel", "TListView", "TListViewItem", "TListItemText",
    "TTextObjectAppearance", "TMvRadioGroup", "TMvProEdit", "TMvProImage", "TMvProDateEdit", "TMvProButton",
    "TMvLayout", "TMvVertScrollBox", "TMvProListView", "TMvProListViewDesignerPanel", "TMvProRadioGroup",
    "TPathData", "TmvValue", "TOrientationSensor", "TTouchManager", "TCustomOrientationSensor", "TJSONArray",
    "TJSONObject", "TJSONValue", "TMVRest", "TMvPageControl", "TMvPageControlContainer",
};

// Holds the record type names. They are kept apart from the class tables and reached through
// RecordNames.
constexpr const char *kRecords[] = {
    "TGestureEventInfo", "TRectF", "TPointF", "TPoint3D", "TValue", "TPath", "TShiftState",
};

// Holds the classes that the accessor's name places after the records. They sit in a table of
// their own rather than in kFirstClasses.
constexpr const char *kClassesAfterRecords[] = {
    "TmvCanvas", "TTextSettings", "TMVProSettings", "TMemoryStream", "TBlobField",
};

// Holds the last group of class names, returned by SecondClassBlock.
constexpr const char *kSecondClasses[] = {
    "TmvAlphaColor", "TmvProLVPanelObject", "TmvComponentSetup", "TMvProSearchEdit", "TMvRadioButton",
    "TMvCheckBox", "TMvHorzScrollBox", "TSearchBox", "TMvComboBox", "TMvChart", "TMvMenuFrame", "TMvNumberBox",
    "TMvQRCodeGenerator", "TMvMotionSensor", "TCustomMotionSensor", "TmvMQTT", "TMvProItems", "TMvUtils",
    "TMvSwitch", "TMvMath", "TMvHTMLText", "TMvSyntaxMemo",
};

} // namespace

// Each array converts to a span whose length comes from the array itself. Adding or removing an
// entry therefore changes what callers see, with no separate count to keep in step.
std::span<const ScriptConstant> FirstConstantBlock() { return kFirstConstants; }
std::span<const ScriptConstant> SecondConstantBlock() { return kSecondConstants; }
std::span<const char *const> FirstClassBlock() { return kFirstClasses; }
std::span<const char *const> ClassesAfterRecords() { return kClassesAfterRecords; }
std::span<const char *const> SecondClassBlock() { return kSecondClasses; }
std::span<const char *const> RecordNames() { return kRecords; }

} // namespace host
