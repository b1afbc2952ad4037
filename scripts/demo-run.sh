#!/usr/bin/env bash
# Starts the built Linux player from a demo copy of the shipping folder (./demo), with a few
# generated clips: three standby clips and two sensor clips, automatic start after a second.
# Press Enter (or Shift+[) for a visitor, Esc for the dialog; close the dialog to quit.
# Without an X display it runs on a private virtual display for a few seconds and saves a
# screenshot to demo/screenshot.png.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
. scripts/lib/xvfb.sh

rm -rf demo
cp -r build/linux/out demo
make_clip() {  # name colour seconds folder
  ffmpeg -nostdin -hide_banner -loglevel error -y \
    -f lavfi -i "color=c=$2:s=1280x720:r=25:d=$3" \
    -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=$3" \
    -vf "drawtext=text='$1':fontsize=96:fontcolor=white:x=(w-text_w)/2:y=(h-text_h)/2" \
    -c:v libx264 -preset veryfast -pix_fmt yuv420p -c:a aac "demo/$4/$1.mp4" 2>/dev/null ||
  ffmpeg -nostdin -hide_banner -loglevel error -y \
    -f lavfi -i "color=c=$2:s=1280x720:r=25:d=$3" \
    -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=$3" \
    -c:v libx264 -preset veryfast -pix_fmt yuv420p -c:a aac "demo/$4/$1.mp4"
}
make_clip standby-1 navy 4 待机视频
make_clip standby-2 darkgreen 4 待机视频
make_clip standby-3 purple 4 待机视频
make_clip sensor-1 orange 3 感应视频
make_clip sensor-2 crimson 3 感应视频

wait_dir="$here/demo/待机视频"
sensor_dir="$here/demo/感应视频"
cat > demo/Bin/config.ini <<INI
[WaitList]
one=$wait_dir/standby-1.mp4
two=$wait_dir/standby-2.mp4
three=$wait_dir/standby-3.mp4
four=
five=
[PlayList]
one=$sensor_dir/sensor-1.mp4
two=$sensor_dir/sensor-2.mp4
three=
four=
five=
[config]
WaitTime=3
StartPlay=1
ResetComSecond=5
DelayPlay=1
socket=0
ControlMode=1
PowerOffHour=0
PlayVolume=60
INI

export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  echo "Starting Orvanta on $DISPLAY (Enter: a visitor, Esc: the dialog, UDP port 9004: remote)."
  exec ./demo/Orvanta
fi

echo "No X display: running the demo on a private virtual display for 8 seconds."
trap orv_stop_xvfb EXIT
orv_start_xvfb
./demo/Orvanta &
pid=$!
sleep 6
xdotool key Return || true  # a visitor
sleep 2
xwd -root -silent | convert xwd:- demo/screenshot.png
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
echo "Screenshot of the sensor clip playing: demo/screenshot.png"
