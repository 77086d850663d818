#pragma once

// Numbers of the window program's resources, commands and controls; shared by the resource
// script and the code. Kept in blocks (resources, panel controls, commands, strings); other
// parts of the window add their own blocks at the end.

// --- Resources ---------------------------------------------------------------------------------
#define IDI_PROGRAM 100 // the executable's own icon, the first in the file
#define IDD_ABOUTBOX 111
#define IDD_DIALOGBAR 112
#define IDD_PAGE_FOLDERS 113
#define IDD_PAGE_OPTIONS 114
#define IDR_MAINFRAME 120 // menu, accelerators, title string and the window's icon
#define IDC_HAND_CURSOR 122
#define IDR_ANIMATION 123 // the run's animation clip, resource type "AVI"
#define IDB_ABOUT_BANNER 1039

// --- Panel and page controls -------------------------------------------------------------------
#define IDC_START 1001
#define IDC_STOP 1002
#define IDC_RESET 1003
#define IDC_COMPARE 1004
#define IDC_MASK 1007
#define IDC_CHECK_FOLDER 1008
#define IDC_BROWSE_CHECK 1009
#define IDC_SUBFOLDERS 1010
#define IDC_SEARCH_FOLDER 1012
#define IDC_BROWSE_SEARCH 1013
#define IDC_MODE_GROUP 1015
#define IDC_MATCH 1016
#define IDC_DIFFER 1017
#define IDC_BY_CONTENT 1018
#define IDC_BY_SIZE 1019
#define IDC_BY_DATE 1020
#define IDC_IGNORE_LIST 1021
#define IDC_LOG_FILE 1022
#define IDC_BROWSE_LOG 1023
#define IDC_LOG_LABEL 1024
#define IDC_ANIMATION 1030
// The result lists (the splitter's two panes).
#define IDC_LEFT_LIST 2001
#define IDC_RIGHT_LIST 2002

// --- About box controls ------------------------------------------------------------------------
#define IDC_ABOUT_TEXT 1031
#define IDC_ABOUT_MAKER 1032
#define IDC_ABOUT_DEVELOPMENT 1033
#define IDC_ABOUT_TITLE 1035
#define IDC_ABOUT_CONTACTS 1036
#define IDC_ABOUT_SUPPORT 1037
#define IDC_ABOUT_VERSION 1038
#define IDC_ABOUT_BANNER 1039

// --- Menu commands -----------------------------------------------------------------------------
#define ID_FILE_CREATE_LINK 130
#define ID_FILE_DELETE 131
#define ID_FILE_RENAME 132
#define ID_FILE_PROPERTIES 133
#define ID_FILE_OPEN_FOLDER 134
#define ID_EDIT_INVERT_SELECTION 135
#define ID_SORT_BY_FOLDER 136
#define ID_SORT_BY_TYPE 137
#define ID_SORT_BY_SIZE 138
#define ID_SORT_BY_DATE 139
#define ID_SAVE_RESULTS 140
#define ID_FILES_ONLY 153 // results without folder entries ([Compare] FilesOnly)
#define ID_EDIT_COPY 57634
#define ID_EDIT_CUT 57635
#define ID_EDIT_SELECT_ALL 57642
#define ID_EDIT_UNDO 57643
#define ID_APP_ABOUT 57664
#define ID_APP_EXIT 57665
#define ID_VIEW_AUTOARRANGE 59397
#define ID_VIEW_SMALLICON 59408
#define ID_VIEW_LARGEICON 59409
#define ID_VIEW_LIST 59410
#define ID_VIEW_DETAILS 59411
#define ID_VIEW_LINEUP 59412
#define ID_SORT_BY_NAME 59413

// --- Key indicators of the status bar ----------------------------------------------------------
#define ID_INDICATOR_CAPS 59137
#define ID_INDICATOR_NUM 59138
#define ID_INDICATOR_SCRL 59139

// --- Strings -----------------------------------------------------------------------------------
#define IDS_FRAME_TITLE 120
#define IDS_COL_NAME 200
#define IDS_COL_FOLDER 201
#define IDS_COL_SIZE 202
#define IDS_COL_TYPE 203
#define IDS_COL_DATE 204
#define IDS_KILOBYTES 205
#define IDS_DATETIME_FORMAT 206
#define IDS_TIME_LOCALE 207
#define IDS_CHOOSE_FOLDER 208
#define IDS_DEFAULT_LOG 209
#define IDS_DEFAULT_MASK 210
#define IDS_DEFAULT_CHECK_FOLDER 211
#define IDS_DEFAULT_SEARCH_FOLDER 212
#define IDS_TITLE_MATCH 213
#define IDS_TITLE_DIFFER 214
#define IDS_FOUND_COUNT 215
#define IDS_LOG_TIME_FORMAT 216
#define IDS_LOG_BEGIN 217
#define IDS_LOG_END 218
#define IDS_LOG_COMPARING 219
#define IDS_LOG_WITH 220
#define IDS_LOG_FOR_MATCH 221
#define IDS_LOG_FOR_DIFFERENCE 222
#define IDS_LOG_RESULTS 223
#define IDS_LOG_FILTER 224
#define IDS_ABOUT_DESCRIPTION 225
#define IDS_ABOUT_URL 226
#define IDS_SCANNING 227
#define IDS_NO_FOLDER 229
#define IDS_FOLDER_MISSING 230
#define IDS_STOPPING 231
#define IDS_LOG_NOT_A_FILE 232
// The run's counts and its outcome, and the options of the settings file.
#define IDS_UNREAD_COUNT 233
#define IDS_RUN_BROKEN 234
#define IDS_MOVED_COUNT 235
#define IDS_MOVED_COUNT_SHORT 236
#define IDS_BAD_SETTING 237
#define IDS_ROOTS_SAME 238
#define IDS_SEARCH_INSIDE_CHECK 239
#define IDS_CHECK_INSIDE_SEARCH 240
#define IDS_COMPARE_FAILED 241
#define IDS_SETTINGS_NOT_SAVED 242
#define IDS_INDICATOR_CAPS 59137
#define IDS_INDICATOR_NUM 59138
#define IDS_INDICATOR_SCRL 59139
#define IDS_APP_TITLE 57344
#define IDS_IDLE_TEXT 57345

// The candidate panel, the folder view and the export of results (win32/insight/).
#define IDR_INSIGHT_MENU 2100
#define ID_FILE_EXPORT 33101
#define ID_VIEW_CANDIDATES 33102
#define ID_VIEW_FOLDERS 33103
#define ID_VIEW_WHOLE_LEFT 33104
#define IDC_CANDIDATE_LIST 2110
#define IDC_FOLDER_HINT 2120
#define IDC_FOLDER_LIST 2121
#define IDC_TOP_FOLDERS 2122
#define IDC_WHOLE_LEFT 2123
#define IDC_FOLDER_CLOSE 2124
#define IDS_CANDIDATES_OF 2130
#define IDS_CANDIDATES_NONE 2131
#define IDS_CANDIDATES_SELECT_ONE 2132
#define IDS_CANDIDATES_AFTER_RUN 2133
#define IDS_CANDIDATES_COMPARING 2134
#define IDS_CANDIDATES_GONE 2135
#define IDS_COL_VERDICT 2136
#define IDS_COL_BY_DATE 2137
#define IDS_COL_BY_SIZE 2138
#define IDS_COL_BY_CONTENT 2139
#define IDS_VERDICT_RENAMED 2140
#define IDS_VERDICT_DECIDES 2141
#define IDS_VERDICT_PASSES 2142
#define IDS_VERDICT_KIND 2143
#define IDS_VERDICT_SAME_FILE 2144
#define IDS_VERDICT_FOLDER_UNREAD 2145
#define IDS_VERDICT_FAILS 2146
#define IDS_OUTCOME_NOT_ASKED 2147
#define IDS_OUTCOME_EQUAL 2148
#define IDS_OUTCOME_NEWER 2149
#define IDS_OUTCOME_OLDER 2150
#define IDS_OUTCOME_LARGER 2151
#define IDS_OUTCOME_SMALLER 2152
#define IDS_OUTCOME_DIFFERENT 2153
#define IDS_OUTCOME_NOT_READ 2154
#define IDS_OUTCOME_NOT_COMPARED 2155
#define IDS_FOLDER_VIEW_TITLE 2160
#define IDS_FOLDER_VIEW_HINT 2161
#define IDS_COL_FILES 2162
#define IDS_COL_COVERED 2163
#define IDS_COL_PERCENT 2164
#define IDS_FOLDER_UNREAD 2165
#define IDS_FOLDER_ALL 2166
#define IDS_FOLDER_NONE 2167
#define IDS_TOP_FOLDERS 2168
#define IDS_WHOLE_LEFT 2169
#define IDS_CLOSE 2175
#define IDS_EXPORT_TITLE 2170
#define IDS_EXPORT_FAILED 2171
#define IDS_EXPORT_FILTER 2172
