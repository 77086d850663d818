; The Windows installer: pairview-cli.exe (and the window pairview.exe with its Start-menu entry,
; when the build has it), the README and the licence under Program Files, the install folder on
; the system PATH (a component, on by default), an uninstaller and its entry in the system's list
; of installed programs. Built by makensis with /DVERSION, /DCLI, /DREADME, /DLICENSE, /DOUTFILE
; and, for the window, /DWINDOW (see CMakeLists.txt). /S installs and uninstalls silently with
; the defaults; /NOPATH leaves the PATH as it is.

Unicode true
; 64-bit: the default 32-bit installer does not start where only 64-bit programs run.
Target amd64-unicode
SetCompressor /SOLID lzma

!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "Sections.nsh"
!include "StrFunc.nsh"
!include "WinMessages.nsh"
${StrStr}
${UnStrRep}

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Pairview"
!define ENVIRONMENT_KEY "SYSTEM\CurrentControlSet\Control\Session Manager\Environment"
!define MENU_FOLDER "$SMPROGRAMS\Pairview"
!define SHORTCUT "${MENU_FOLDER}\Pairview.lnk"

; Tells the running programs (Explorer) that the environment changed, so that consoles started
; from now on see the new PATH. A window that does not answer is passed over: one that is hung
; at once, any other after 5 s.
!macro TellEnvironmentChanged
  System::Call 'user32::SendMessageTimeoutW(p 0xFFFF, i ${WM_SETTINGCHANGE}, p 0, w "Environment", i 2, i 5000, *p .r9)'
!macroend

Name "Pairview ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Pairview"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
ShowInstDetails show
ShowUninstDetails show

Page components
Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Pairview" SecProgram
  SectionIn RO
  SetRegView 64
  ; For every user of the machine: the Start-menu entry goes with the programs.
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File "/oname=pairview-cli.exe" "${CLI}"
  File "/oname=README.md" "${README}"
  File "/oname=LICENSE.txt" "${LICENSE}"
!ifdef WINDOW
  File "/oname=pairview.exe" "${WINDOW}"
  CreateDirectory "${MENU_FOLDER}"
  CreateShortCut "${SHORTCUT}" "$INSTDIR\pairview.exe" "" "$INSTDIR\pairview.exe" 0 \
    SW_SHOWNORMAL "" "Compares two folder trees file by file"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\pairview.exe"
!endif
  WriteUninstaller "$INSTDIR\uninstall.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Pairview"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Pairview developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; pairview-cli from any console: the install folder at the end of the system PATH. The value is
; read whole or not changed at all: makensis strings hold ${NSIS_MAX_STRLEN} characters, and a
; longer PATH cut short and written back would lose the user's own entries.
Section "pairview-cli on the PATH" SecPath
  SetRegView 64
  ClearErrors
  ReadRegStr $0 HKLM "${ENVIRONMENT_KEY}" "Path"
  ${If} ${Errors}
    DetailPrint "The system PATH cannot be read whole: it is left as it is."
    Return
  ${EndIf}
  ${StrStr} $1 ";$0;" ";$INSTDIR;"
  ${If} $1 != ""
    DetailPrint "$INSTDIR is on the PATH already."
    Return
  ${EndIf}
  StrLen $1 "$0;$INSTDIR"
  ${If} $1 >= ${NSIS_MAX_STRLEN}
    DetailPrint "The system PATH is too long to be changed here: it is left as it is."
    Return
  ${EndIf}
  ${If} $0 == ""
    StrCpy $0 "$INSTDIR"
  ${Else}
    StrCpy $1 $0 1 -1
    ${If} $1 != ";"
      StrCpy $0 "$0;"
    ${EndIf}
    StrCpy $0 "$0$INSTDIR"
  ${EndIf}
  WriteRegExpandStr HKLM "${ENVIRONMENT_KEY}" "Path" "$0"
  ; The uninstaller takes out only what the installer put in.
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "PathEntry" 1
  !insertmacro TellEnvironmentChanged
SectionEnd

Function .onInit
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/NOPATH" $1
  ${IfNot} ${Errors}
    !insertmacro UnselectSection ${SecPath}
  ${EndIf}
FunctionEnd

Section "Uninstall"
  SetRegView 64
  SetShellVarContext all
  ; The PATH and the registry first, the folder last: once the folder is gone, all is done.
  ClearErrors
  ReadRegDWORD $0 HKLM "${UNINSTALL_KEY}" "PathEntry"
  ${If} $0 == 1
    Call un.RemovePathEntry
  ${EndIf}
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  Delete "${SHORTCUT}"
  RMDir "${MENU_FOLDER}"
  ; Only what the installer put there: the user's own files in the folder stay.
  Delete "$INSTDIR\pairview-cli.exe"
  Delete "$INSTDIR\pairview.exe"
  Delete "$INSTDIR\README.md"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd

; Takes every entry that is the install folder out of the system PATH, the others kept in their
; order; a PATH that cannot be read whole is not written.
Function un.RemovePathEntry
  ClearErrors
  ReadRegStr $0 HKLM "${ENVIRONMENT_KEY}" "Path"
  ${If} ${Errors}
    DetailPrint "The system PATH cannot be read whole: $INSTDIR stays on it."
    Return
  ${EndIf}
  ${UnStrRep} $1 ";$0;" ";$INSTDIR;" ";"
  ; Without the two semicolons added around it.
  StrCpy $1 $1 "" 1
  StrCpy $1 $1 -1
  ${If} $1 != $0
    WriteRegExpandStr HKLM "${ENVIRONMENT_KEY}" "Path" "$1"
    !insertmacro TellEnvironmentChanged
  ${EndIf}
FunctionEnd
