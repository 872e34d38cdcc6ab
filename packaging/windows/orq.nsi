; The installer beside the zip, made by build-windows.sh with NSIS:
;   makensis -DVERSION=1.0.0 -DSTAGE=<the zip's folder> -DICON=<orq.ico> -DOUTFILE=<setup.exe> orq.nsi
; A per-user install into %LOCALAPPDATA%\Programs\ORQ (no administrator
; rights), a Start menu shortcut, a desktop one if wanted, .replay files
; opened by the game, and an uninstaller in Apps & features that keeps the
; player's settings and replays in %APPDATA%\ORQ unless asked to remove them.
; /S installs and uninstalls silently (the settings and replays are kept).
; A 64-bit installer for the 64-bit game (and for Windows without its 32-bit layer).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include MUI2.nsh

!define PRODUCT "ORQ"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\ORQ"
!define REPLAY_CLASS "ORQ.Replay"
!define UNINSTALLER "Uninstall ORQ.exe"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\ORQ"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "ORQ ${VERSION} installer"
VIAddVersionKey "LegalCopyright" "Copyright (c) 2026 The ORQ developers, MIT licence"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\orq.exe"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\README.txt"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; Tells Explorer that a file type's program changed.
!macro ASSOCIATIONS_CHANGED
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
!macroend

Section "ORQ (the game)" SectionGame
  SectionIn RO
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File /r "${STAGE}\*.*"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  CreateShortCut "$SMPROGRAMS\ORQ.lnk" "$INSTDIR\orq.exe" "" "$INSTDIR\orq.exe" 0

  ; A double-click on a .replay watches it.
  WriteRegStr HKCU "Software\Classes\.replay" "" "${REPLAY_CLASS}"
  WriteRegStr HKCU "Software\Classes\${REPLAY_CLASS}" "" "ORQ replay"
  WriteRegStr HKCU "Software\Classes\${REPLAY_CLASS}\DefaultIcon" "" '"$INSTDIR\orq.exe",0'
  WriteRegStr HKCU "Software\Classes\${REPLAY_CLASS}\shell\open\command" "" '"$INSTDIR\orq.exe" "%1"'
  !insertmacro ASSOCIATIONS_CHANGED

  ; Apps & features.
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The ORQ developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\orq.exe",0'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
SectionEnd

Section "Desktop shortcut" SectionDesktop
  SetShellVarContext current
  CreateShortCut "$DESKTOP\ORQ.lnk" "$INSTDIR\orq.exe" "" "$INSTDIR\orq.exe" 0
SectionEnd

LangString DESC_GAME ${LANG_ENGLISH} "The game, its data, and .replay files opened by it."
LangString DESC_DESKTOP ${LANG_ENGLISH} "A shortcut to the game on the desktop."
!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SectionGame} $(DESC_GAME)
  !insertmacro MUI_DESCRIPTION_TEXT ${SectionDesktop} $(DESC_DESKTOP)
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Section "Uninstall"
  SetShellVarContext current
  ; Only what the installer put there: the folder may hold the player's own files.
  Delete "$INSTDIR\orq.exe"
  Delete "$INSTDIR\*.dll"
  Delete "$INSTDIR\DejaVuSans-Bold.ttf"
  Delete "$INSTDIR\README.txt"
  RMDir /r "$INSTDIR\data"
  RMDir /r "$INSTDIR\licenses"
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\ORQ.lnk"
  Delete "$DESKTOP\ORQ.lnk"

  ReadRegStr $0 HKCU "Software\Classes\.replay" ""
  StrCmp $0 "${REPLAY_CLASS}" 0 +2
    DeleteRegKey HKCU "Software\Classes\.replay"
  DeleteRegKey HKCU "Software\Classes\${REPLAY_CLASS}"
  !insertmacro ASSOCIATIONS_CHANGED
  DeleteRegKey HKCU "${UNINSTALL_KEY}"

  ; The player's settings and replays stay unless they are not wanted.
  IfFileExists "$APPDATA\ORQ\*.*" 0 kept
    MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 \
      "Remove your ORQ settings and replays too?$\r$\n($APPDATA\ORQ)" /SD IDNO IDNO kept
    RMDir /r "$APPDATA\ORQ"
  kept:
SectionEnd
