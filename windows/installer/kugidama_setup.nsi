; The installer of くぎだまホール for Windows, kugidama-setup.exe: puts kugidama.scr into the system
; folder, where the screen-saver control lists it (the 64-bit build on 64-bit Windows, the 32-bit
; one on 32-bit Windows), the uninstaller and the read-me into a folder of their own, registers the
; uninstaller with Windows (Apps & Features, Programs and Features) and, unless told otherwise,
; makes the program the current screen saver.
;
; Built by scripts/build-windows-installer.sh, which passes (makensis -D...):
;   VERSION    the project's version, such as 1.3.1
;   PROGRAM64  the 64-bit kugidama.scr      PROGRAM32  the 32-bit kugidama.scr
;   COUNTER64  the 64-bit kugidama-data.exe COUNTER32  the 32-bit kugidama-data.exe
;   README     the read-me, as Windows Notepad reads it (UTF-8 with a BOM, CRLF)
;   ICON       the program icon             OUTFILE    where kugidama-setup.exe goes
;   SIZE64_KIB, SIZE32_KIB  what the 64-bit and the 32-bit kugidama.scr and the read-me take
;   AMD64_INSTALLER (optional)  a 64-bit installer instead, for scripts/check-windows-installer.sh
;   SIGN_COMMAND (optional)     a command that signs the file it is given in place
;                               (scripts/sign-windows-file.sh): the uninstaller and the installer
;                               are signed with it as makensis writes them
; This file is UTF-8: makensis -INPUTCHARSET UTF8.
;
; Command line (besides NSIS's own /S for a silent run and /D=folder for the uninstaller's folder):
;   /SETCURRENT=1  make it the current screen saver (the default, also in a silent run)
;   /SETCURRENT=0  leave the current screen saver as it is
; Exit status 2 when the command line is not understood, 740 without an administrator's rights.

Unicode true
!ifdef AMD64_INSTALLER
  ; Only for the check under a wine that cannot run 32-bit programs: the same installer as a
  ; 64-bit program, which serves 64-bit Windows alone.
  Target amd64-unicode
  ; There ${RunningX64} is known when building, and the 32-bit branches are left unused.
  !pragma warning disable 6012
!else
  ; One installer for both kinds of Windows: a 32-bit program runs on each.
  Target x86-unicode
!endif
SetCompressor /SOLID lzma
; The system folder and HKLM need an administrator.
RequestExecutionLevel admin
ManifestDPIAware true

!ifndef VERSION | PROGRAM64 | PROGRAM32 | COUNTER64 | COUNTER32 | README | ICON | OUTFILE | SIZE64_KIB | SIZE32_KIB
  !error "build with scripts/build-windows-installer.sh (it passes VERSION, PROGRAM64, ...)"
!endif

!ifdef SIGN_COMMAND
  ; The uninstaller, which the installer writes out at install time, is signed as it is put into
  ; the installer; the installer last, once it is whole. A failed signing fails the build.
  !uninstfinalize '"${SIGN_COMMAND}" "%1"' = 0
  !finalize '"${SIGN_COMMAND}" "%1"' = 0
!endif

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\kugidama"
!define DESKTOP_KEY "Control Panel\Desktop"
; The user's screen saver before the install made this one current, given back at the uninstall:
; PreviousSaver (SCRNSAVE.EXE as it was), PreviousSaverSet (1 when there was one), and
; PreviousActive, PreviousActiveSet the same for ScreenSaveActive.
!define PREVIOUS_KEY "Software\kugidama\Setup"
!define SAVER_FILE "kugidama.scr"
!define UNINSTALLER "uninstall.exe"
!define README_FILE "README-windows.txt"
; The data counter beside the read-me, with its entry in every user's Start menu.
!define COUNTER_FILE "kugidama-data.exe"
!define COUNTER_SHORTCUT "くぎだまホール データカウンター.lnk"
; SystemParametersInfo's SPI_SETSCREENSAVEACTIVE with SPIF_UPDATEINIFILE | SPIF_SENDCHANGE.
!define SPI_SETSCREENSAVEACTIVE 17
!define SPIF_UPDATE_AND_SEND 3

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include WinVer.nsh
!include x64.nsh

Name "$(PRODUCT_NAME)"
Caption "$(PRODUCT_NAME) ${VERSION}"
OutFile "${OUTFILE}"
; The uninstaller and the read-me; on 32-bit Windows $PROGRAMFILES64 is the one Program Files.
InstallDir "$PROGRAMFILES64\kugidama"
BrandingText "$(PRODUCT_NAME) ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "kugidama"
VIAddVersionKey /LANG=0 "FileDescription" "kugidama screen saver setup"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "kugidama developers"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_COMPONENTS
!define MUI_DIRECTORYPAGE_TEXT_TOP "$(DIRECTORY_TOP)"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\${README_FILE}"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!insertmacro MUI_PAGE_FINISH

!define MUI_UNCONFIRMPAGE_TEXT_TOP "$(UNINSTALL_TOP)"
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first is the one for systems in neither language.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Japanese"

LangString PRODUCT_NAME ${LANG_ENGLISH} "Kugidama Hall (くぎだまホール)"
LangString PRODUCT_NAME ${LANG_JAPANESE} "くぎだまホール"
LangString SECTION_PROGRAM ${LANG_ENGLISH} "The screen saver (kugidama.scr)"
LangString SECTION_PROGRAM ${LANG_JAPANESE} "スクリーンセーバー本体 (kugidama.scr)"
LangString SECTION_SET_CURRENT ${LANG_ENGLISH} "Make it the current screen saver"
LangString SECTION_SET_CURRENT ${LANG_JAPANESE} "現在のスクリーンセーバーにする"
LangString DIRECTORY_TOP ${LANG_ENGLISH} "The screen saver itself goes into the Windows system folder, where Windows looks for screen savers. This folder receives the uninstaller and the read-me."
LangString DIRECTORY_TOP ${LANG_JAPANESE} "スクリーンセーバー本体は、Windows がスクリーンセーバーを探すシステム フォルダーに入ります。このフォルダーにはアンインストーラーと説明書が入ります。"
LangString UNINSTALL_TOP ${LANG_ENGLISH} "This removes the screen saver, its uninstaller and its read-me. Your settings and the day's records in %APPDATA%\kugidama are kept; delete that folder yourself if you no longer want them."
LangString UNINSTALL_TOP ${LANG_JAPANESE} "スクリーンセーバー本体、アンインストーラー、説明書を削除します。%APPDATA%\kugidama にある設定と大当り履歴は残ります。不要ならそのフォルダーをご自分で削除してください。"
LangString DATA_KEPT ${LANG_ENGLISH} "Kept: your settings and records in $APPDATA\kugidama"
LangString DATA_KEPT ${LANG_JAPANESE} "設定と履歴は残しました: $APPDATA\kugidama"
LangString SET_CURRENT_DONE ${LANG_ENGLISH} "Current screen saver: $0"
LangString SET_CURRENT_DONE ${LANG_JAPANESE} "現在のスクリーンセーバー: $0"
LangString SET_CURRENT_CLEARED ${LANG_ENGLISH} "No current screen saver any more (it was this one)"
LangString SET_CURRENT_CLEARED ${LANG_JAPANESE} "現在のスクリーンセーバーの設定を外しました (このスクリーンセーバーでした)"
LangString SET_CURRENT_RESTORED ${LANG_ENGLISH} "Current screen saver again: $3 (the one before the install)"
LangString SET_CURRENT_RESTORED ${LANG_JAPANESE} "現在のスクリーンセーバーを元に戻しました: $3 (インストール前のもの)"
LangString BAD_SWITCH ${LANG_ENGLISH} "Unknown value in /SETCURRENT=$1: use /SETCURRENT=1 (make it the current screen saver, the default) or /SETCURRENT=0 (leave the current one)."
LangString BAD_SWITCH ${LANG_JAPANESE} "/SETCURRENT=$1 は使えません。/SETCURRENT=1 (現在のスクリーンセーバーにする、既定) か /SETCURRENT=0 (今のままにする) を指定してください。"
LangString NOT_ADMIN ${LANG_ENGLISH} "Installing and uninstalling Kugidama Hall needs an administrator's rights: run it as an administrator."
LangString NOT_ADMIN ${LANG_JAPANESE} "くぎだまホールのインストールとアンインストールには管理者の権限が必要です。管理者として実行してください。"
LangString OLD_WINDOWS ${LANG_ENGLISH} "Kugidama Hall needs Windows 7 or later."
LangString OLD_WINDOWS ${LANG_JAPANESE} "くぎだまホールには Windows 7 以降が必要です。"

; The program's file and the registry view of the system it serves. A 32-bit installer on 64-bit
; Windows sees SysWOW64 as "system32" and the 32-bit registry; Windows looks for screen savers in
; the real System32 and lists programs from the 64-bit registry, so both redirections are turned
; off around what lands there. ARM64 Windows gets the 32-bit build, which runs on every edition of
; it.
!macro SystemView
  ${If} ${RunningX64}
    SetRegView 64
    ${DisableX64FSRedirection}
  ${EndIf}
!macroend
!macro ProgramView
  ${If} ${RunningX64}
    ${EnableX64FSRedirection}
  ${EndIf}
!macroend

Section "$(SECTION_PROGRAM)" SecProgram
  SectionIn RO
  !insertmacro SystemView
  SetOutPath "$SYSDIR"
  ${If} ${IsNativeAMD64}
    File "/oname=${SAVER_FILE}" "${PROGRAM64}"
  ${Else}
    File "/oname=${SAVER_FILE}" "${PROGRAM32}"
  ${EndIf}
  !insertmacro ProgramView

  SetOutPath "$INSTDIR"
  File "/oname=${README_FILE}" "${README}"
  ${If} ${IsNativeAMD64}
    File "/oname=${COUNTER_FILE}" "${COUNTER64}"
  ${Else}
    File "/oname=${COUNTER_FILE}" "${COUNTER32}"
  ${EndIf}
  SetShellVarContext all
  CreateShortCut "$SMPROGRAMS\${COUNTER_SHORTCUT}" "$INSTDIR\${COUNTER_FILE}"
  SetShellVarContext current
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

  ; What the two files take, in KiB, for the list of programs.
  !insertmacro SystemView
  ${GetSize} "$SYSDIR" "/M=${SAVER_FILE} /S=0K /G=0" $0 $1 $2
  !insertmacro ProgramView
  ${GetSize} "$INSTDIR" "/S=0K /G=0" $1 $2 $3
  IntOp $0 $0 + $1

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "くぎだまホール"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "kugidama developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$SYSDIR\${SAVER_FILE},0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  SetRegView default
SectionEnd

Section "$(SECTION_SET_CURRENT)" SecSetCurrent
  ; The short (8.3) path, as the screen-saver control writes it; the long one when the file system
  ; keeps no short names.
  !insertmacro SystemView
  StrCpy $0 "$SYSDIR\${SAVER_FILE}"
  GetFullPathName /SHORT $1 "$0"
  ${If} $1 != ""
    StrCpy $0 $1
  ${EndIf}
  StrCpy $1 "$SYSDIR\${SAVER_FILE}"
  !insertmacro ProgramView
  SetRegView default
  ; What was current before, to be given back at the uninstall. When this one is current already
  ; (an install over an earlier one), what was remembered then stays: remembering this one would
  ; leave the user with it, or with none, at the uninstall.
  StrCpy $4 0 ; 1 when this one is current, by either form of its path
  ClearErrors
  ReadRegStr $2 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  ${If} ${Errors}
    StrCpy $3 0
  ${Else}
    StrCpy $3 1
    ${If} $2 == $0
    ${OrIf} $2 == $1
      StrCpy $4 1
    ${EndIf}
  ${EndIf}
  ${If} $4 == 0
    WriteRegStr HKCU "${PREVIOUS_KEY}" "PreviousSaver" "$2"
    WriteRegDWORD HKCU "${PREVIOUS_KEY}" "PreviousSaverSet" $3
    ClearErrors
    ReadRegStr $2 HKCU "${DESKTOP_KEY}" "ScreenSaveActive"
    ${If} ${Errors}
      WriteRegStr HKCU "${PREVIOUS_KEY}" "PreviousActive" ""
      WriteRegDWORD HKCU "${PREVIOUS_KEY}" "PreviousActiveSet" 0
    ${Else}
      WriteRegStr HKCU "${PREVIOUS_KEY}" "PreviousActive" "$2"
      WriteRegDWORD HKCU "${PREVIOUS_KEY}" "PreviousActiveSet" 1
    ${EndIf}
  ${EndIf}
  WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" "$0"
  WriteRegStr HKCU "${DESKTOP_KEY}" "ScreenSaveActive" "1"
  ; Tells the running session, so the choice counts before the next logon.
  System::Call "user32::SystemParametersInfoW(i ${SPI_SETSCREENSAVEACTIVE}, i 1, p 0, \
      i ${SPIF_UPDATE_AND_SEND})"
  DetailPrint "$(SET_CURRENT_DONE)"
SectionEnd

; The system folder and HKLM are an administrator's: without the rights (no elevation, as under
; a switched-off UAC) every write would fail one by one.
!macro RequireAdministrator
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 != "Admin"
    MessageBox MB_ICONSTOP "$(NOT_ADMIN)" /SD IDOK
    SetErrorLevel 740 ; ERROR_ELEVATION_REQUIRED
    Quit
  ${EndIf}
!macroend

Function .onInit
  ${IfNot} ${AtLeastWin7}
    MessageBox MB_ICONSTOP "$(OLD_WINDOWS)" /SD IDOK
    SetErrorLevel 1
    Quit
  ${EndIf}
  !insertmacro RequireAdministrator
  ; Only one of the two programs is installed; by itself, NSIS would count both.
  ${If} ${IsNativeAMD64}
    SectionSetSize ${SecProgram} ${SIZE64_KIB}
  ${Else}
    SectionSetSize ${SecProgram} ${SIZE32_KIB}
  ${EndIf}
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/SETCURRENT=" $1
  ${IfNot} ${Errors}
    ${If} $1 == "1"
      !insertmacro SelectSection ${SecSetCurrent}
    ${ElseIf} $1 == "0"
      !insertmacro UnselectSection ${SecSetCurrent}
    ${Else}
      MessageBox MB_ICONSTOP "$(BAD_SWITCH)" /SD IDOK
      SetErrorLevel 2
      Quit
    ${EndIf}
  ${EndIf}
FunctionEnd

Function un.onInit
  !insertmacro RequireAdministrator
FunctionEnd

; Gives back the screen saver (and whether screen savers were on) as they were before the install,
; as remembered then; with nothing remembered (installed without making it current, or by a
; version that remembered nothing), clears it as the Screen Saver Settings' "(None)" does.
Function un.RestorePreviousSaver
  ClearErrors
  ReadRegDWORD $3 HKCU "${PREVIOUS_KEY}" "PreviousSaverSet"
  ${If} ${Errors}
  ${OrIf} $3 != 1
    DeleteRegValue HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
    DetailPrint "$(SET_CURRENT_CLEARED)"
  ${Else}
    ReadRegStr $3 HKCU "${PREVIOUS_KEY}" "PreviousSaver"
    WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" "$3"
    DetailPrint "$(SET_CURRENT_RESTORED)"
  ${EndIf}
  ClearErrors
  ReadRegDWORD $4 HKCU "${PREVIOUS_KEY}" "PreviousActiveSet"
  ${IfNot} ${Errors}
    ${If} $4 == 1
      ReadRegStr $4 HKCU "${PREVIOUS_KEY}" "PreviousActive"
      WriteRegStr HKCU "${DESKTOP_KEY}" "ScreenSaveActive" "$4"
      ; Tells the running session, as the install did.
      ${If} $4 == "1"
        System::Call "user32::SystemParametersInfoW(i ${SPI_SETSCREENSAVEACTIVE}, i 1, p 0, \
            i ${SPIF_UPDATE_AND_SEND})"
      ${Else}
        System::Call "user32::SystemParametersInfoW(i ${SPI_SETSCREENSAVEACTIVE}, i 0, p 0, \
            i ${SPIF_UPDATE_AND_SEND})"
      ${EndIf}
    ${Else}
      DeleteRegValue HKCU "${DESKTOP_KEY}" "ScreenSaveActive"
    ${EndIf}
  ${EndIf}
FunctionEnd

Section "Uninstall"
  ; Only while this one is still the current screen saver (by either form of its path) is the one
  ; before the install given back, or none when there was none: another one chosen since stays
  ; chosen. The short name is known only while the file is there.
  !insertmacro SystemView
  StrCpy $0 "$SYSDIR\${SAVER_FILE}"
  GetFullPathName /SHORT $1 "$0"
  SetRegView default
  ReadRegStr $2 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  ${If} $2 != ""
    ${If} $2 == $0
    ${OrIf} $2 == $1
      Call un.RestorePreviousSaver
    ${EndIf}
  ${EndIf}
  DeleteRegKey HKCU "${PREVIOUS_KEY}"
  DeleteRegKey /ifempty HKCU "Software\kugidama"
  ; A running saver holds its file; then it goes at the next start of Windows.
  Delete /REBOOTOK "$0"
  !insertmacro ProgramView

  Delete "$INSTDIR\${README_FILE}"
  Delete /REBOOTOK "$INSTDIR\${COUNTER_FILE}"
  SetShellVarContext all
  Delete "$SMPROGRAMS\${COUNTER_SHORTCUT}"
  SetShellVarContext current
  Delete "$INSTDIR\${UNINSTALLER}"
  ; Only when empty: whatever else someone put there is not ours to remove.
  RMDir "$INSTDIR"

  !insertmacro SystemView
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  !insertmacro ProgramView
  SetRegView default
  DetailPrint "$(DATA_KEPT)"
SectionEnd
