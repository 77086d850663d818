; The Windows installer: the window program pairview.exe with its Start-menu entry,
; pairview-cli.exe, the README and the licence under Program Files, an uninstaller and its entry
; in the system's list of installed programs. Built by makensis with /DVERSION, /DCLI, /DWINDOW,
; /DREADME, /DLICENSE and /DOUTFILE (see CMakeLists.txt); /S installs and uninstalls silently.

Unicode true
; 64-bit: the default 32-bit installer does not start where only 64-bit programs run.
Target amd64-unicode
SetCompressor /SOLID lzma

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Pairview"

Name "Pairview ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Pairview"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
ShowInstDetails show
ShowUninstDetails show

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Pairview"
  SetRegView 64
  SetOutPath "$INSTDIR"
  File "/oname=pairview.exe" "${WINDOW}"
  File "/oname=pairview-cli.exe" "${CLI}"
  File "/oname=README.md" "${README}"
  File "/oname=LICENSE.txt" "${LICENSE}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; For every user of the machine, as the program itself is.
  SetShellVarContext all
  CreateDirectory "$SMPROGRAMS\Pairview"
  CreateShortcut "$SMPROGRAMS\Pairview\Pairview.lnk" "$INSTDIR\pairview.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Pairview"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Pairview developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetRegView 64
  ; Only what the installer put there: the user's own files in the folder stay.
  SetShellVarContext all
  Delete "$SMPROGRAMS\Pairview\Pairview.lnk"
  RMDir "$SMPROGRAMS\Pairview"
  Delete "$INSTDIR\pairview.exe"
  Delete "$INSTDIR\pairview-cli.exe"
  Delete "$INSTDIR\README.md"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
