/*
 * Fixes the numbers by which buttons, menu items and internal commands are told apart when their
 * messages arrive. Controls take 1000 to 1026, menu commands lie below and above that range, and
 * internal commands start at 11115. The number 1000 serves both the first button of the board and
 * id_SaveNewData, so the number alone does not tell which was pressed.
 */
#pragma once

// Control ids of push buttons and numbers of menu and internal commands.

// Board of the main window.
constexpr int id_FrequencyAnalyses = 1000;
constexpr int id_RegressionAnalyses = 1001;
constexpr int id_ConjunctionAnalyses = 1002;
constexpr int id_OverdueChart = 1003;
constexpr int id_FrequencyChart = 1004;
constexpr int id_Patterns = 1005;
constexpr int id_EnterData = 1006;
constexpr int id_Archives = 1007;
constexpr int id_SkippingTable = 1008;
constexpr int id_RandomGenerator = 1009;
constexpr int id_ExitProgram = 1010;

// Buttons of the views.
constexpr int id_SaveNewData = 1000;
constexpr int id_BonusIncluded = 1011;
constexpr int id_BonusExcluded = 1012;
constexpr int id_ExitView = 1013;
constexpr int id_NumberDown = 1015;
constexpr int id_NumberUp = 1016;
constexpr int id_ExitSubView = 1017;
constexpr int id_GenerateRandom = 1019;
constexpr int id_OpenSubView = 1020;
constexpr int id_OneDrawBack = 1021;
constexpr int id_OneDrawAhead = 1022;
constexpr int id_EightDrawsBack = 1023;
constexpr int id_EightDrawsAhead = 1024;
constexpr int id_FirstDraw = 1025;
constexpr int id_LastDraw = 1026;

// Menu commands.
constexpr int cm_About = 12;
// The six periods follow the order of TimePeriod, whose value is the command less 100: 104 goes
// with 4, three months.
constexpr int cm_PastTwoYears = 101;
constexpr int cm_PastYear = 102;
constexpr int cm_PastSixMonths = 103;
constexpr int cm_PastThreeMonths = 104;
constexpr int cm_PastSixWeeks = 105;
constexpr int cm_SinceFirstDraw = 106;
constexpr int cm_HelpFrequency = 109;
constexpr int cm_HelpRegression = 110;
constexpr int cm_HelpConjunction = 111;
constexpr int cm_HelpOverdue = 112;
constexpr int cm_HelpChart = 113;
constexpr int cm_HelpPatterns = 114;
constexpr int cm_HelpEntry = 115;
constexpr int cm_HelpArchives = 116;
constexpr int cm_HelpSkipping = 117;
constexpr int cm_HelpRandom = 118;
// Help on a part of a view is numbered as the view's own help with one more digit: 113 leads to
// 1131 and 1132.
constexpr int cm_HelpChartDate = 1131;
constexpr int cm_HelpChartView = 1132;
constexpr int cm_HelpEntryDate = 1151;
constexpr int cm_HelpEntryView = 1152;
constexpr int cm_HelpArchivesDate = 1161;
constexpr int cm_HelpTrendGraph = 1162;
// Back and forward commands of the same distance lie 100 apart, 302 and 402 for instance.
constexpr int cm_Back100 = 301;
constexpr int cm_Back200 = 302;
constexpr int cm_Back500 = 303;
constexpr int cm_Back1000 = 304;
constexpr int cm_Forward100 = 401;
constexpr int cm_Forward200 = 402;
constexpr int cm_Forward500 = 403;
constexpr int cm_Forward1000 = 404;
// The ends of a range of 54 commands, as many as TestedNumber has values.
constexpr int cm_TestNumber1 = 601;
constexpr int cm_TestNumber54 = 654;

// Internal commands: sent to the main window, delivered to the open view.
constexpr int cm_ShowSelectedDate = 11115;
constexpr int cm_RedrawPatterns = 11116;
constexpr int cm_RedrawSkipping = 11117;
constexpr int cm_EntryClick = 11118;
