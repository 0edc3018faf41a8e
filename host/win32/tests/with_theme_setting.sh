#!/bin/sh
# with_theme_setting.sh <light|dark|missing|text> <program> [arguments...]
# Sets the current user's "AppsUseLightTheme" with the registry tool (Wine's reg under Wine, Windows' own
# otherwise), then runs the program.
set -eu
case="$1"
shift
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize'
if command -v wine >/dev/null 2>&1; then reg="wine reg"; else reg="reg"; fi
$reg delete "$key" /v AppsUseLightTheme /f >/dev/null 2>&1 || true
case "$case" in
  light) $reg add "$key" /v AppsUseLightTheme /t REG_DWORD /d 1 /f >/dev/null ;;
  dark) $reg add "$key" /v AppsUseLightTheme /t REG_DWORD /d 0 /f >/dev/null ;;
  text) $reg add "$key" /v AppsUseLightTheme /t REG_SZ /d 1 /f >/dev/null ;;
  missing) ;;
  *) echo "with_theme_setting.sh: unknown case $case" >&2; exit 2 ;;
esac
exec "$@"
