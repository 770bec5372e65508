; SPDX-License-Identifier: GPL-3.0-or-later
; The Windows installer:
;   makensis -DVERSION=0.1.0 -DSRC=FOLDER -DOUT=FILE.exe -DICON=FILE.ico
; installs FOLDER (the zip's contents) into Program Files, with a Start-menu
; entry, an uninstaller in Apps & features, cruiseconf offered for *.hex,
; *.ihx and *.ihex files (the default where no other program is), and both
; programs under App Paths (the Run dialog and `start` find them by name).
; It speaks English on a system whose display language is English, else
; Russian, the window's language. /S installs silently.
; A 64-bit installer, like the programs (wine64 and 64-bit Windows run it
; without a 32-bit layer).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
!include "MUI2.nsh"
!include "LogicLib.nsh"

!define APP_NAME "Cruise-control configurator"
!define PROG_ID "cruiseconf.ihex"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\cruiseconf"
!define APP_PATHS "Software\Microsoft\Windows\CurrentVersion\App Paths"

Name "${APP_NAME} ${VERSION}"
OutFile "${OUT}"
InstallDir "$PROGRAMFILES64\cruiseconf"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MUI_PAGE_LICENSE "${SRC}\COPYING.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The installer and the uninstaller take the system's display language
; where they have it (any English matches English), else the first.
!insertmacro MUI_LANGUAGE "Russian"
!insertmacro MUI_LANGUAGE "English"

!macro Associate EXT
  WriteRegStr HKCR "${EXT}\OpenWithProgids" "${PROG_ID}" ""
  ReadRegStr $0 HKCR "${EXT}" ""
  ${If} $0 == ""
    WriteRegStr HKCR "${EXT}" "" "${PROG_ID}"
  ${EndIf}
!macroend

; Takes back what Associate wrote; the keys go when nothing else is left in
; them (another program's entries stay).
!macro Dissociate EXT
  DeleteRegValue HKCR "${EXT}\OpenWithProgids" "${PROG_ID}"
  DeleteRegKey /ifempty HKCR "${EXT}\OpenWithProgids"
  ReadRegStr $0 HKCR "${EXT}" ""
  ${If} $0 == "${PROG_ID}"
    DeleteRegValue HKCR "${EXT}" ""
  ${EndIf}
  DeleteRegKey /ifempty HKCR "${EXT}"
!macroend

!macro AppPath EXE
  WriteRegStr HKLM "${APP_PATHS}\${EXE}" "" "$INSTDIR\${EXE}"
  WriteRegStr HKLM "${APP_PATHS}\${EXE}" "Path" "$INSTDIR"
!macroend

Section
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File /r "${SRC}\*.*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${APP_NAME}.lnk" "$INSTDIR\cruiseconf.exe"

  WriteRegStr HKCR "${PROG_ID}" "" "Intel HEX memory image"
  WriteRegStr HKCR "${PROG_ID}\DefaultIcon" "" "$INSTDIR\cruiseconf.exe,0"
  WriteRegStr HKCR "${PROG_ID}\shell\open\command" "" '"$INSTDIR\cruiseconf.exe" "%1"'
  !insertmacro Associate ".hex"
  !insertmacro Associate ".ihx"
  !insertmacro Associate ".ihex"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
  !insertmacro AppPath "cruiseconf.exe"
  !insertmacro AppPath "cruiseconf-cli.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${APP_NAME}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The cruiseconf developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\cruiseconf.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Removes what the installer put there; a defaults.txt or cruiseconf.conf
; that the program wrote beside itself stays, with the folder holding it.
Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\${APP_NAME}.lnk"
  !insertmacro Dissociate ".hex"
  !insertmacro Dissociate ".ihx"
  !insertmacro Dissociate ".ihex"
  DeleteRegKey HKCR "${PROG_ID}"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
  DeleteRegKey HKLM "${APP_PATHS}\cruiseconf.exe"
  DeleteRegKey HKLM "${APP_PATHS}\cruiseconf-cli.exe"
  Delete "$INSTDIR\*.exe"
  Delete "$INSTDIR\*.dll"
  Delete "$INSTDIR\qt.conf"
  Delete "$INSTDIR\COPYING.txt"
  Delete "$INSTDIR\README.txt"
  RMDir /r "$INSTDIR\fonts"
  RMDir /r "$INSTDIR\platforms"
  RMDir /r "$INSTDIR\styles"
  RMDir /r "$INSTDIR\translations"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
