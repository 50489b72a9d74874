; The Windows installer of Skerrow, made on Debian with makensis (tools/build-windows):
;   makensis -DVERSION=0.1.0 -DSTAGE=<folder of the zip's files> -DICON=<skerrow.ico>
;            -DOUTFILE=<setup.exe> skerrow.nsi
;
; It installs for the user who runs it, with no administrator rights: the programs into
; %LOCALAPPDATA%\Programs\Skerrow, Start-menu entries for the window and for a Command Prompt
; that calls the programs by name, the uninstaller in the system's list of
; apps (the user's own Uninstall key), and "Open with" entries for .dat, .log, .lst and .trc.
; .trc and .lst files open with Skerrow by double-click only when the user ticks that (or
; passes /ASSOCIATE to a silent install, /S); .dat and .log name many other kinds of file and
; are never taken. The uninstaller removes every file and registry entry the installer made.

; A 64-bit installer for the 64-bit programs: it runs where they run (and under a Wine
; without 32-bit support).
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"

!define APP "Skerrow"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Skerrow"
!define APP_KEY "Software\Skerrow"
!define CLASSES "Software\Classes"

Name "${APP} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Skerrow"
InstallDirRegKey HKCU "${APP_KEY}" "InstallDir"
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${APP}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${APP} installer"
VIAddVersionKey "LegalCopyright" "The Skerrow developers"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN "$INSTDIR\skerrow.exe"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\README.txt"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; The files, one list for the installer and the uninstaller.
!macro Files do
  !insertmacro ${do} "skerrow.exe"
  !insertmacro ${do} "skerrow-batch.exe"
  !insertmacro ${do} "skerrow-make-demo.exe"
  !insertmacro ${do} "README.txt"
  !insertmacro ${do} "licences\gcc-runtime-libraries.txt"
  !insertmacro ${do} "licences\mingw-w64-runtime.txt"
!macroend
!macro InstallFile name
  File "/oname=${name}" "${STAGE}\${name}"
!macroend
!macro RemoveFile name
  Delete "$INSTDIR\${name}"
!macroend

; A type Skerrow opens: its own ProgID (Skerrow.trc, ...) and an "Open with" entry for it.
!macro AddType ext description
  WriteRegStr HKCU "${CLASSES}\Skerrow${ext}" "" "${description}"
  WriteRegStr HKCU "${CLASSES}\Skerrow${ext}\DefaultIcon" "" '"$INSTDIR\skerrow.exe",0'
  WriteRegStr HKCU "${CLASSES}\Skerrow${ext}\shell\open\command" "" '"$INSTDIR\skerrow.exe" "%1"'
  WriteRegStr HKCU "${CLASSES}\${ext}\OpenWithProgids" "Skerrow${ext}" ""
  WriteRegStr HKCU "${CLASSES}\Applications\skerrow.exe\SupportedTypes" "${ext}" ""
!macroend
!macro RemoveType ext
  DeleteRegKey HKCU "${CLASSES}\Skerrow${ext}"
  DeleteRegValue HKCU "${CLASSES}\${ext}\OpenWithProgids" "Skerrow${ext}"
  DeleteRegKey /ifempty HKCU "${CLASSES}\${ext}\OpenWithProgids"
  ; The default is given back only where it is still Skerrow's.
  ReadRegStr $0 HKCU "${CLASSES}\${ext}" ""
  ${If} $0 == "Skerrow${ext}"
    DeleteRegValue HKCU "${CLASSES}\${ext}" ""
  ${EndIf}
  DeleteRegKey /ifempty HKCU "${CLASSES}\${ext}"
!macroend

Section "Skerrow: the window, skerrow-batch, the demo" SecMain
  SectionIn RO
  SetOutPath "$INSTDIR"
  CreateDirectory "$INSTDIR\licences"
  !insertmacro Files InstallFile
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Skerrow.lnk" "$INSTDIR\skerrow.exe" "" "$INSTDIR\skerrow.exe" 0 \
    SW_SHOWNORMAL "" "Take a motocross game's packages and texts apart, and put them back"
  ; A Command Prompt in the user's folder that calls the programs by name; the system's PATH
  ; is left as it is.
  SetOutPath "$PROFILE"
  CreateShortcut "$SMPROGRAMS\Skerrow command prompt.lnk" "$SYSDIR\cmd.exe" \
    '/k set "PATH=$INSTDIR;%PATH%"' "$INSTDIR\skerrow-batch.exe" 0 SW_SHOWNORMAL "" \
    "skerrow-batch.exe, skerrow.exe and skerrow-make-demo.exe by their names"
  SetOutPath "$INSTDIR"

  WriteRegStr HKCU "${APP_KEY}" "InstallDir" "$INSTDIR"
  WriteRegStr HKCU "${CLASSES}\Applications\skerrow.exe" "FriendlyAppName" "${APP}"
  WriteRegStr HKCU "${CLASSES}\Applications\skerrow.exe\shell\open\command" "" \
    '"$INSTDIR\skerrow.exe" "%1"'
  !insertmacro AddType ".dat" "Motocross package"
  !insertmacro AddType ".log" "Skerrow result log"
  !insertmacro AddType ".lst" "Skerrow project list"
  !insertmacro AddType ".trc" "Skerrow block description"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${APP}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The Skerrow developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\skerrow.exe",0'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

Section /o "Open .trc and .lst files with Skerrow by double-click" SecDefaults
  WriteRegStr HKCU "${CLASSES}\.trc" "" "Skerrow.trc"
  WriteRegStr HKCU "${CLASSES}\.lst" "" "Skerrow.lst"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

Function .onInit
  ; A silent install takes the defaults for .trc and .lst only when asked: /ASSOCIATE.
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/ASSOCIATE" $1
  ${IfNot} ${Errors}
    SectionSetFlags ${SecDefaults} ${SF_SELECTED}
  ${EndIf}
FunctionEnd

Section "Uninstall"
  !insertmacro Files RemoveFile
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR\licences"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Skerrow.lnk"
  Delete "$SMPROGRAMS\Skerrow command prompt.lnk"

  !insertmacro RemoveType ".dat"
  !insertmacro RemoveType ".log"
  !insertmacro RemoveType ".lst"
  !insertmacro RemoveType ".trc"
  DeleteRegKey HKCU "${CLASSES}\Applications\skerrow.exe"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "${APP_KEY}"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd
