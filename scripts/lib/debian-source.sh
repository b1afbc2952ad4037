# Sourced by the third-party build scripts: fetches and unpacks Debian source packages of the
# machine's own mirror without touching the system's apt state. A private sources folder holds
# deb-src copies of the machine's deb entries; the package lists and apt's caches stay under
# the given work folder.
#
#   orv_debsrc_release_version BINARY     prints the version the release suite itself ships (bookworm
#                                         with its point releases, not -security or -updates), else
#                                         the version apt would install
#   orv_debsrc_fetch WORK SOURCE VERSION  downloads SOURCE=VERSION into WORK/download and unpacks it
#                                         into WORK/SOURCE-VERSION; prints that folder

orv_debsrc_release_version() {
  local codename v
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  v=$(apt-cache madison "$1" 2>/dev/null |
      awk -F'|' -v suite=" $codename/main " 'index($3, suite) { gsub(/ /, "", $2); print $2; exit }')
  [ -n "$v" ] || v=$(apt-cache policy "$1" 2>/dev/null | awk '/Candidate:/ { print $2; exit }')
  [ -n "$v" ] && [ "$v" != "(none)" ] && echo "$v"
}

# The private apt configuration: deb-src twins of every deb entry of the machine.
_orv_debsrc_setup() {
  local apt=$1/apt
  mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial"
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    sed -e 's/^Types:.*/Types: deb-src/' "$f" > "$apt/sources.list.d/$(basename "$f")"
  done
  : > "$apt/sources.list"
  local l
  for l in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$l" ] || continue
    sed -n -e 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$l" >> "$apt/sources.list"
  done
}

_orv_apt() {
  local apt=$1
  shift
  apt-get -q \
    -o Dir::Etc::SourceList="$apt/sources.list" \
    -o Dir::Etc::SourceParts="$apt/sources.list.d" \
    -o Dir::State::Lists="$apt/lists" \
    -o Dir::Cache="$apt/cache" \
    -o Dir::Cache::pkgcache="" -o Dir::Cache::srcpkgcache="" \
    "$@"
}

orv_debsrc_fetch() {
  local work name=$2 version=$3
  mkdir -p "$1" && work=$(cd "$1" && pwd) || return 1
  local apt=$work/apt
  local upstream=${version#*:}
  upstream=${upstream%-*}
  local dir=$work/$name-$version
  if [ -f "$dir/.unpacked" ]; then
    echo "$dir"
    return 0
  fi
  _orv_debsrc_setup "$work"
  # One update per fetch session: the lists are private, so the machine's apt lock is not needed.
  if [ ! -f "$apt/lists/.updated" ] || [ -z "$(find "$apt/lists" -name '*Sources*' -print -quit)" ]; then
    _orv_apt "$apt" update >&2 || return 1
    touch "$apt/lists/.updated"
  fi
  mkdir -p "$work/download"
  (cd "$work/download" && _orv_apt "$apt" source --download-only "$name=$version" >&2) || {
    # The lists may be older than the mirror: refresh once and try again.
    _orv_apt "$apt" update >&2 || return 1
    (cd "$work/download" && _orv_apt "$apt" source --download-only "$name=$version" >&2) || return 1
  }
  local dsc=$work/download/${name}_${version#*:}.dsc
  [ -f "$dsc" ] || { echo "no $dsc after the download" >&2; return 1; }
  rm -rf "$dir"
  dpkg-source --no-check -x "$dsc" "$dir" >&2 || return 1
  [ -d "$dir" ] || { echo "unpacking $dsc failed" >&2; return 1; }
  # Debian's own patches are applied by dpkg-source; the upstream version is what the build reports.
  echo "$upstream" > "$dir/.upstream-version"
  touch "$dir/.unpacked"
  echo "$dir"
}
