#!/bin/bash
# ardour-idle.sh BUNDLE|none [SECONDS]
#
# An idle instance in a real host: headless Ardour 7 (ardour7-lua, Debian package `ardour`) with
# its "None (Dummy)" engine running at 48 kHz (1024-sample cycles, in real time), one MIDI track
# whose instrument is BUNDLE's VST3 (or no instrument for "none"), the transport stopped, no MIDI
# and no editor. After a 5 s settle, prints the host process's CPU time over SECONDS (default 20)
# as a share of one core, and its busiest threads with their wake-ups per second.
# Usage: xvfb-run -a taskset -c CORE bench/host/ardour-idle.sh build/ZYO_artefacts/Release/VST3/ZYO.vst3
# Everything runs in a temporary HOME; the update check is off; only the host started here is
# stopped, by its process id.
set -u
[ $# -ge 1 ] || { echo "usage: $0 BUNDLE|none [SECONDS]" >&2; exit 1; }
BUNDLE=$1
SECS=${2:-20}
command -v ardour7-lua > /dev/null || { echo "needs ardour7-lua (apt-get install ardour)" >&2; exit 1; }
# Without a display the plug-in's framework still tries :0; run under xvfb-run -a for a display of its own.
[ -n "${DISPLAY:-}" ] || echo "note: DISPLAY is not set (run under xvfb-run -a)" >&2

WORK=$(mktemp -d /tmp/ardour-idle.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home/.config XDG_CACHE_HOME=$WORK/home/.cache
export XDG_DATA_HOME=$WORK/home/.local/share XDG_RUNTIME_DIR=$WORK/run ZYO_DISABLE_UPDATE_CHECK=1
mkdir -p "$HOME/.vst3" "$XDG_CONFIG_HOME/ardour7" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

PLUGIN_INFO="ARDOUR.PluginInfo()"
if [ "$BUNDLE" != none ]; then
    cp -rL "$BUNDLE" "$HOME/.vst3/"
    # Ardour trusts its scan cache only for modules older than the cache.
    find "$HOME/.vst3" -exec touch -h -d "@$(( $(date +%s) - 120 ))" {} +
    LD_LIBRARY_PATH=/usr/lib/ardour7 timeout 60 /usr/lib/ardour7/ardour-vst3-scanner -f "$HOME/.vst3/$(basename "$BUNDLE")" > "$WORK/scan.log" 2>&1
    PLUGIN_UID=$(grep -ho 'uid="[^"]*"' "$XDG_CACHE_HOME"/ardour7/vst/*.v3i 2> /dev/null | head -1 | cut -d'"' -f2)
    [ -n "$PLUGIN_UID" ] || { echo "the scanner found no VST3 class" >&2; cat "$WORK/scan.log" >&2; exit 2; }
    PLUGIN_INFO="ARDOUR.LuaAPI.new_plugin_info(\"$PLUGIN_UID\", ARDOUR.PluginType.VST3)"
fi

cat > "$WORK/idle.lua" << LUA
AudioEngine:set_backend("None (Dummy)", "", "")
if not create_session("$WORK/session", "session", 48000) then print("ERROR session") return end
local tracks = Session:new_midi_track(ARDOUR.ChanCount(ARDOUR.DataType("midi"), 1),
  ARDOUR.ChanCount(ARDOUR.DataType("audio"), 2), false, $PLUGIN_INFO, nil, nil, 1, "T",
  ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true, false)
local plugin = tracks:front():nth_plugin(0)
print("READY engine " .. AudioEngine:current_backend_name() .. ", " .. Session:nominal_sample_rate() .. " Hz, "
  .. Session:get_block_size() .. "-sample cycles, instrument " .. (plugin:isnil() and "none" or plugin:display_name()))
io.stdout:flush()
ARDOUR.LuaAPI.usleep(($SECS + 10) * 1000000)
LUA
ardour7-lua "$WORK/idle.lua" > "$WORK/lua.log" 2>&1 &
HOST=$!
for _ in $(seq 1 120); do grep -q "^READY\|^ERROR" "$WORK/lua.log" && break; sleep 0.5; done
if ! grep "^READY" "$WORK/lua.log"; then
    cat "$WORK/lua.log" >&2
    kill "$HOST" 2> /dev/null
    exit 3
fi
sleep 5

threads() {   # id, ns on a core, context switches, name
    for t in /proc/$HOST/task/*; do
        echo "$(basename "$t") $(cut -d' ' -f1 "$t/schedstat") \
$(awk '/^(non)?voluntary_ctxt_switches/ { s += $2 } END { print s }' "$t/status") $(tr ' ' '_' < "$t/comm")"
    done 2> /dev/null | sort
}
cpu() { awk -v hz="$(getconf CLK_TCK)" '{ printf "%.3f", ($14 + $15) / hz }' "/proc/$HOST/stat"; }

threads > "$WORK/before"; C0=$(cpu); T0=$(date +%s.%N)
sleep "$SECS"
threads > "$WORK/after"; C1=$(cpu); T1=$(date +%s.%N)
kill "$HOST" 2> /dev/null
wait "$HOST" 2> /dev/null

awk -v c0="$C0" -v c1="$C1" -v t0="$T0" -v t1="$T1" \
    'BEGIN { printf "host cpu: %.2f s over %.1f s = %.2f %% of a core\n", c1 - c0, t1 - t0, 100 * (c1 - c0) / (t1 - t0) }'
join "$WORK/before" "$WORK/after" \
    | awk -v s="$SECS" '{ ms = ($5 - $2) / 1e6; w = ($6 - $3) / s; if (ms > 0.5 || w > 5) printf "  %-22s %8.1f ms %8.1f wake-ups/s\n", $4, ms, w }' \
    | sort -k2 -n -r | head -10
