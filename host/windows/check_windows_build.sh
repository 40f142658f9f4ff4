#!/usr/bin/env bash
# Type-checks the Windows-only host file and compiles the resource script against the real Windows
# headers with mingw-w64, so the Windows path cannot rot on a Linux-only build.
set -euo pipefail
src="$(cd "$(dirname "$0")/../.." && pwd)"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
if ! command -v x86_64-w64-mingw32-g++ >/dev/null || ! command -v x86_64-w64-mingw32-windres >/dev/null; then
  echo "mingw-w64 is not installed" >&2
  exit 1
fi
x86_64-w64-mingw32-g++ -std=c++20 -Wall -Wextra -Werror -DUNICODE -D_UNICODE -I"$src/host" \
  -c "$src/host/platform_win.cpp" -o "$out/platform_win.o"
x86_64-w64-mingw32-g++ -std=c++20 -Wall -Wextra -Werror -I"$src/host" -c "$src/host/host_rules.cpp" -o "$out/host_rules.o"
# Linked into a small program, so every platform call the host makes has its Windows definition.
cat > "$out/probe.cpp" <<'PROBE'
#include "platform.h"
int main()
{
    host::platform::prepareConsole();
    host::platform::placeOuterFrame(0, { 10, 10, 1280, 720 });
    host::platform::applyTitleBarTheme(0, true);
    host::platform::querySystemPrefersDark([](std::optional<bool>) { });
    return host::platform::nativeArguments() ? 0 : 1;
}
PROBE
x86_64-w64-mingw32-g++ -std=c++20 -Wall -Wextra -Werror -I"$src/host" -c "$out/probe.cpp" -o "$out/probe.o"
x86_64-w64-mingw32-g++ -static "$out/probe.o" "$out/platform_win.o" "$out/host_rules.o" \
  -ldwmapi -lole32 -lshell32 -ladvapi32 -lgdi32 -luser32 -o "$out/probe.exe"
python3 "$src/tools/win_icon/make_icon.py" "$out/app_icon.ico"
cp "$src/host/windows/tavlorin.exe.manifest" "$out/"
(cd "$out" && x86_64-w64-mingw32-windres -I"$out" "$src/host/windows/tavlorin.rc" -O coff -o "$out/tavlorin_res.o")
echo "windows host file and resources compile"
