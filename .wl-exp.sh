set -x
work=$(mktemp -d); mkdir -m 700 $work/runtime; export XDG_RUNTIME_DIR=$work/runtime
weston --backend=headless-backend.so --socket=wl-exp --idle-time=0 --modules=$PWD/build/packaging/tests/weston-window-closer.so --log=$work/weston.log >/dev/null 2>&1 &
w=$!; sleep 1.5
WAYLAND_DISPLAY=wl-exp QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 ./build/poster-calculator > $work/out 2> $work/err & app=$!
sleep 1.5; kill -USR2 $w; sleep 1.5
wait $app; echo status $?
cat $work/weston.log | tail -20
grep -v '^\[' $work/err | tail; grep -i 'error\|delete_id\|close' $work/err | tail -15
kill $w
