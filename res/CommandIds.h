#pragma once

// Command and control numbers of the program: the main menu and its accelerators, the
// buttons and controls of the panel and its pages.

namespace Cmd {

// Panel buttons (dialog bar, template 112).
inline constexpr int Start = 1001;
inline constexpr int Stop = 1002;
inline constexpr int Reset = 1003;
inline constexpr int Compare = 1004;
inline constexpr int Animation = 1030;

// File and edit commands on the result lists.
inline constexpr int CreateLink = 130;
inline constexpr int Delete = 131;
inline constexpr int Rename = 132;
inline constexpr int Properties = 133;
inline constexpr int OpenContainingFolder = 134;
inline constexpr int InvertSelection = 135;
inline constexpr int EditCopy = 57634;
inline constexpr int EditCut = 57635;
inline constexpr int EditSelectAll = 57642;
inline constexpr int EditUndo = 57643;

// View, sort and arrange commands.
inline constexpr int ViewLargeIcons = 59409;
inline constexpr int ViewSmallIcons = 59408;
inline constexpr int ViewList = 59410;
inline constexpr int ViewDetails = 59411;
inline constexpr int SortByName = 59413;
inline constexpr int SortByFolder = 136;
inline constexpr int SortByType = 137;
inline constexpr int SortBySize = 138;
inline constexpr int SortByDate = 139;
inline constexpr int AutoArrange = 59397;
inline constexpr int LineUpIcons = 59412;

inline constexpr int SaveResults = 140;
inline constexpr int ExportResults = 141;

// The candidate panel and the folder view of the left side.
inline constexpr int CandidatePanel = 150;
inline constexpr int FolderCoverage = 151;
inline constexpr int WholeLeftList = 152;
// Results without folder entries ([Compare] FilesOnly).
inline constexpr int FilesOnly = 153;
// The reason column of both result lists.
inline constexpr int ReasonColumn = 154;
inline constexpr int AppAbout = 57664;
inline constexpr int AppExit = 57665;

} // namespace Cmd

namespace Ctl {

// Folder page, template 113.
inline constexpr int Mask = 1007;
inline constexpr int CheckFolder = 1008;
inline constexpr int BrowseCheckFolder = 1009;
inline constexpr int Subfolders = 1010;
inline constexpr int SearchFolder = 1012;
inline constexpr int BrowseSearchFolder = 1013;

// Options page, template 114.
inline constexpr int ModeGroup = 1015;
inline constexpr int ModeMatch = 1016;
inline constexpr int ModeDiffer = 1017;
inline constexpr int ByContent = 1018;
inline constexpr int BySize = 1019;
inline constexpr int ByDate = 1020;
inline constexpr int IgnoreList = 1021;
inline constexpr int LogFileName = 1022;
inline constexpr int BrowseLogFile = 1023;
inline constexpr int LogLabel = 1024;

} // namespace Ctl
