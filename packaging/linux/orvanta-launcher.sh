#!/bin/sh
# /usr/bin/orvanta, installed by the .deb: runs the player from the user's own copy of its
# folder, so that Bin/config.ini stays writable and the clip folders belong to the user.
#
# The package keeps the folder in ../lib/orvanta beside this script. On the first start it is
# copied to $XDG_DATA_HOME/orvanta (~/.local/share/orvanta); on every start the program and
# libFeltrask.so there are brought up to the package's version, while the settings file and the
# clip folders, once there, are the operator's and are never touched.
#
# The program is told it was started through this launcher (ORVANTA_LAUNCHER), so that its
# start-at-logon entry starts this launcher too: each logon then brings the copy up to the
# installed package first, and an upgrade takes effect at the next logon.
set -eu

here=$(dirname "$(readlink -f "$0")")
package_dir=$(readlink -f "$here/../lib/orvanta")
data_home=${XDG_DATA_HOME:-${HOME:?HOME is not set}/.local/share}
user_dir=$data_home/orvanta

mkdir -p "$user_dir/Bin" "$user_dir/待机视频" "$user_dir/感应视频"
if [ ! -e "$user_dir/Bin/config.ini" ]; then
  cp "$package_dir/Bin/config.ini" "$user_dir/Bin/config.ini"
fi
# A new file beside the old one, then a rename: a copy of the program that is running keeps
# the file it started from.
for f in Orvanta libFeltrask.so; do
  if ! cmp -s "$package_dir/$f" "$user_dir/$f"; then
    cp "$package_dir/$f" "$user_dir/.$f.new"
    mv -f "$user_dir/.$f.new" "$user_dir/$f"
  fi
done

ORVANTA_LAUNCHER=$(readlink -f "$0")
export ORVANTA_LAUNCHER
exec "$user_dir/Orvanta" "$@"
