// The object names the window tests look controls up by, under names that
// say what each control is. The windows give their components the designer
// names ("N2" is the project menu's New item); a test reads better as
// Trigger(kMenuNew) than as Trigger("N2"), and a renamed component is then
// changed in one place.
#pragma once

namespace tarnel::testing {

// Main window: menus and their items.
inline constexpr char kMainMenu[] = "MainMenu1";
inline constexpr char kMenuProject[] = "N1";
inline constexpr char kMenuNew[] = "N2";
inline constexpr char kMenuOpen[] = "N3";
inline constexpr char kMenuSave[] = "N4";
inline constexpr char kMenuSaveAs[] = "N5";
inline constexpr char kMenuModelling[] = "N6";
inline constexpr char kMenuWizard[] = "N7";
inline constexpr char kMenuAbout[] = "N8";
inline constexpr char kMenuImport[] = "ImportItem";
inline constexpr char kMenuExportModel[] = "ExportModelItem";
inline constexpr char kMenuPrint[] = "PrintItem";
inline constexpr char kMenuExportPdf[] = "ExportPdfItem";
inline constexpr char kMenuExportText[] = "ExportTextItem";
inline constexpr char kMenuRecent[] = "RecentMenu";
inline constexpr char kMenuRecentFilePattern[] = "RecentFile%1";  // %1: 1 for the newest
inline constexpr char kMenuAnalysis[] = "AnalysisMenu";
inline constexpr char kMenuSensitivity[] = "SensitivityItem";
inline constexpr char kMenuExplain[] = "ExplainItem";
inline constexpr char kMenuSteps[] = "StepsItem";
inline constexpr char kMenuGraph[] = "GraphItem";
inline constexpr char kMenuDual[] = "DualItem";
inline constexpr char kMenuTree[] = "TreeItem";
inline constexpr char kMenuCuts[] = "CutsItem";

// Main window: toolbar and report box.
inline constexpr char kToolBar[] = "ToolBar1";
inline constexpr char kButtonNew[] = "NewItem";
inline constexpr char kButtonOpen[] = "Open";
inline constexpr char kButtonSave[] = "Save";
inline constexpr char kButtonEdit[] = "Edit";
inline constexpr char kReportBox[] = "Memo1";
inline constexpr char kVerifyStatus[] = "VerifyStatus";  // the exact check's word in the status bar

// About box.
inline constexpr char kAboutPanel[] = "Panel1";
inline constexpr char kAboutImage[] = "Image1";
inline constexpr char kAboutName[] = "Label1";
inline constexpr char kAboutCredits[] = "Label2";
inline constexpr char kAboutVersion[] = "Label3";

// Wizard: the hint box, the pages (group boxes) and their controls.
inline constexpr char kWizardHints[] = "Memo";
inline constexpr char kPageSize[] = "GB1";
inline constexpr char kPageCosts[] = "GB2";
inline constexpr char kPageSigns[] = "GB4";
inline constexpr char kPageTypes[] = "GB6";
inline constexpr char kPageConstraints[] = "GB5";
inline constexpr char kVarCountEdit[] = "Edit1";
inline constexpr char kConsCountEdit[] = "Edit2";
inline constexpr char kOptTypeBox[] = "CB1";
inline constexpr char kVarCountLabel[] = "Label1";
inline constexpr char kConsCountLabel[] = "Label2";
inline constexpr char kOptTypeLabel[] = "Label3";
inline constexpr char kCostList[] = "VL1";
inline constexpr char kSignList[] = "VL2";
inline constexpr char kTypeList[] = "VL3";
inline constexpr char kConstraintGrid[] = "SG";
inline constexpr char kWizardCancel[] = "Cancel";
inline constexpr char kWizardBack[] = "Pre";
inline constexpr char kWizardNext[] = "Next";
inline constexpr char kWizardCompute[] = "Count";

// The progress dialog of a long solve.
inline constexpr char kSolveProgress[] = "SolveProgress";
inline constexpr char kProgressPhase[] = "Phase";
inline constexpr char kProgressCancel[] = "CancelSolve";
inline constexpr char kProgressElapsed[] = "Elapsed";
inline constexpr char kProgressCount[] = "Pivots";  // pivots, or nodes of an integer search
inline constexpr char kProgressObjective[] = "Objective";
inline constexpr char kProgressBound[] = "Bound";  // an integer search's proved bound

// Analysis windows.
inline constexpr char kSensitivityWindow[] = "SensitivityWindow";
inline constexpr char kWindowClose[] = "CloseButton";  // the 关闭 button of each analysis window
inline constexpr char kSensitivityNote[] = "Note";
inline constexpr char kSensitivityVariables[] = "VariableTable";
inline constexpr char kSensitivityConstraints[] = "ConstraintTable";
inline constexpr char kSensitivityExportCsv[] = "ExportCsv";
inline constexpr char kExplainWindow[] = "ExplainWindow";
inline constexpr char kDualWindow[] = "DualWindow";
inline constexpr char kDualText[] = "DualText";
inline constexpr char kCopyButton[] = "CopyButton";  // explanation, dual, steps and graph windows
inline constexpr char kStepsWindow[] = "StepsWindow";
inline constexpr char kStepList[] = "StepList";
inline constexpr char kStepTable[] = "StepTable";
inline constexpr char kStepSequenceNotes[] = "SequenceNotes";
inline constexpr char kStepNotes[] = "StepNotes";
inline constexpr char kStepFirst[] = "FirstButton";
inline constexpr char kStepPrev[] = "PrevButton";
inline constexpr char kStepNext[] = "NextButton";
inline constexpr char kStepLast[] = "LastButton";
inline constexpr char kStepDecimals[] = "DecimalsButton";
inline constexpr char kStepFractions[] = "FractionsButton";
inline constexpr char kStepExportHtml[] = "ExportHtmlButton";
inline constexpr char kStepExportLatex[] = "ExportLatexButton";
inline constexpr char kGraphWindow[] = "GraphWindow";

// The cut view.
inline constexpr char kCutWindow[] = "CutWindow";
inline constexpr char kCutSummary[] = "CutSummary";
inline constexpr char kCutSteps[] = "CutSteps";
inline constexpr char kCutText[] = "CutText";
inline constexpr char kCutTableau[] = "CutTableau";
inline constexpr char kCutNumberMode[] = "NumberModeBox";
inline constexpr char kCutPicture[] = "CutPicture";
inline constexpr char kGraphCanvas[] = "GraphCanvas";
inline constexpr char kGraphExportPng[] = "ExportPngButton";
inline constexpr char kGraphExportSvg[] = "ExportSvgButton";
inline constexpr char kGraphLatticeSwitch[] = "LatticeSwitch";
inline constexpr char kGraphBranchSwitch[] = "BranchSwitch";
inline constexpr char kGraphBranchNode[] = "BranchNode";
inline constexpr char kStepMethodSimplex[] = "MethodSimplex";
inline constexpr char kStepMethodDual[] = "MethodDual";
inline constexpr char kTreeWindow[] = "TreeWindow";
inline constexpr char kTreeSummary[] = "TreeSummary";
inline constexpr char kTreeMessage[] = "TreeMessage";
inline constexpr char kTreeTabs[] = "TreeTabs";
inline constexpr char kTreeView[] = "TreeView";
inline constexpr char kTreeNodeList[] = "NodeList";
inline constexpr char kTreeFractions[] = "TreeFractionsButton";
inline constexpr char kTreeZoomIn[] = "ZoomInButton";
inline constexpr char kTreeExportPicture[] = "ExportPictureButton";
inline constexpr char kTreeExportLog[] = "ExportLogButton";

}  // namespace tarnel::testing
