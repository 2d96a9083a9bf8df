; The Windows installer: per user by default (no administrator rights
; needed, into the user's programs folder), for all users when an
; administrator chooses it or gives /AllUsers. It installs the program,
; the README and the example task, a Start menu shortcut, the .TSK file
; type opened by the program, and an uninstaller in Windows' list of
; installed programs; the task editor has its own Start menu shortcut and
; the file type's "Görevi düzenle". The uninstaller removes exactly these
; and nothing else: task and result files stay. /S installs and
; uninstalls silently.
;
; This file is UTF-8 (the editor's names have Turkish letters):
; makensis -INPUTCHARSET UTF8 -DVERSION=1.1.0 -DSTAGE=<folder with the files>
;          -DICON=<.ico> -DOUTFILE=<setup.exe> tarvelonda.nsi

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!define PRODUCT "tarvelonda"
!define PROGID "tarvelonda.TSK"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define SETTINGS_KEY "Software\${PRODUCT}"
!define EDITOR_SHORTCUT "$SMPROGRAMS\Tarvelonda Görev Düzenleyici.lnk"

; Per user unless an administrator (already elevated) chooses otherwise.
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_DEFAULT_CURRENTUSER
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "${PRODUCT}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${SETTINGS_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallMode"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${SETTINGS_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallDir"
!include MultiUser.nsh
!include MUI2.nsh
!include LogicLib.nsh
; Asking for elevation is the user's choice ("Run as administrator"), never
; the installer's: a plain start installs for the user alone.
RequestExecutionLevel user

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The install mode page's texts, which NSIS's Turkish file lacks.
!define MULTIUSER_TEXT_INSTALLMODE_TITLE "Kurulum bicimi"
!define MULTIUSER_TEXT_INSTALLMODE_SUBTITLE "Programin kimin icin kurulacagini secin."
!define MULTIUSER_INNERTEXT_INSTALLMODE_TOP \
  "Program yalniz sizin icin mi, bu bilgisayarin tum kullanicilari icin mi kurulsun?"
!define MULTIUSER_INNERTEXT_INSTALLMODE_ALLUSERS "Bu bilgisayarin tum kullanicilari icin"
!define MULTIUSER_INNERTEXT_INSTALLMODE_CURRENTUSER "Yalniz benim icin"
!insertmacro MUI_LANGUAGE "Turkish"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_TURKISH} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_TURKISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_TURKISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_TURKISH} "FileDescription" "${PRODUCT} ${VERSION} kurulumu"
VIAddVersionKey /LANG=${LANG_TURKISH} "LegalCopyright" "${PRODUCT}"

Function .onInit
  !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section "tarvelonda"
  SetOutPath "$INSTDIR"
  File "${STAGE}\tarvelonda.exe"
  File "${STAGE}\tarvelonda.com"
  File "${STAGE}\README.txt"
  File "${STAGE}\Tarvelonda.TSK"
  ; The example ship, for --strength GEMI.toml Tarvelonda.TSK.
  File "${STAGE}\Orta_Ambarlar_Agir.TSK"
  File "${STAGE}\GEMI.toml"
  SetOutPath "$INSTDIR\gemi"
  File "${STAGE}\gemi\bonjean.csv"
  File "${STAGE}\gemi\bos_gemi.tsk"
  File "${STAGE}\gemi\sinirlar.csv"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The shortcut starts in the user's documents, where task files live.
  SetOutPath "$DOCUMENTS"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\tarvelonda.exe" "--open" \
    "$INSTDIR\tarvelonda.exe" 0
  ; The editor on a new task, named when first saved.
  CreateShortcut "${EDITOR_SHORTCUT}" "$INSTDIR\tarvelonda.exe" "--edit" \
    "$INSTDIR\tarvelonda.exe" 0
  SetOutPath "$INSTDIR"

  ; Task files, .TSK in any case (the registry ignores case), open with the
  ; program. SHCTX is the user's classes, or the machine's for all users.
  WriteRegStr SHCTX "Software\Classes\.tsk" "" "${PROGID}"
  WriteRegStr SHCTX "Software\Classes\${PROGID}" "" "Tarvelonda gorev dosyasi"
  WriteRegStr SHCTX "Software\Classes\${PROGID}\DefaultIcon" "" "$INSTDIR\tarvelonda.exe,0"
  WriteRegStr SHCTX "Software\Classes\${PROGID}\shell\open\command" "" \
    '"$INSTDIR\tarvelonda.exe" --open "%1"'
  ; "edit" is the verb Windows itself asks for when a file is to be edited
  ; rather than run; its label is the key's value. "open" stays the default.
  WriteRegStr SHCTX "Software\Classes\${PROGID}\shell\edit" "" "Görevi düzenle"
  WriteRegStr SHCTX "Software\Classes\${PROGID}\shell\edit\command" "" \
    '"$INSTDIR\tarvelonda.exe" --edit "%1"'

  WriteRegStr SHCTX "${SETTINGS_KEY}" "InstallMode" "$MultiUser.InstallMode"
  WriteRegStr SHCTX "${SETTINGS_KEY}" "InstallDir" "$INSTDIR"

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tarvelonda.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" \
    '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" \
    '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}

  ; Explorer picks up the new file type and its icon.
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

Section "Uninstall"
  Delete "$INSTDIR\tarvelonda.exe"
  Delete "$INSTDIR\tarvelonda.com"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\Tarvelonda.TSK"
  Delete "$INSTDIR\Orta_Ambarlar_Agir.TSK"
  Delete "$INSTDIR\GEMI.toml"
  Delete "$INSTDIR\gemi\bonjean.csv"
  Delete "$INSTDIR\gemi\bos_gemi.tsk"
  Delete "$INSTDIR\gemi\sinirlar.csv"
  RMDir "$INSTDIR\gemi"
  Delete "$INSTDIR\uninstall.exe"
  ; Only when empty: results of the example run here stay with the folder.
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Delete "${EDITOR_SHORTCUT}"

  ; The file type goes only while it is still ours.
  ReadRegStr $0 SHCTX "Software\Classes\.tsk" ""
  ${If} $0 == "${PROGID}"
    DeleteRegValue SHCTX "Software\Classes\.tsk" ""
    DeleteRegKey /IfEmpty SHCTX "Software\Classes\.tsk"
  ${EndIf}
  DeleteRegKey SHCTX "Software\Classes\${PROGID}"
  DeleteRegKey SHCTX "${SETTINGS_KEY}"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd
