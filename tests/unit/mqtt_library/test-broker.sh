#!/usr/bin/env bash
# Starts or stops the loopback MQTT broker of the library smoke test (Debian's mosquitto).
#   test-broker.sh start DIR BROKER   first free port from 18830 on 127.0.0.1; writes DIR/port
#                                     once the broker says it is running, and DIR/pid
#   test-broker.sh stop DIR           ends that broker by its PID and removes DIR/port
set -euo pipefail
cmd=$1
dir=$2

stop() {
  rm -f "$dir/port"
  [ -f "$dir/pid" ] || return 0
  local pid
  pid=$(cat "$dir/pid")
  rm -f "$dir/pid"
  # Only our broker: the PID must still belong to a mosquitto process.
  grep -q mosquitto "/proc/$pid/cmdline" 2>/dev/null || return 0
  kill "$pid" 2>/dev/null || return 0
  for _ in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
}

start() {
  local broker=$1 port pid
  mkdir -p "$dir"
  stop
  for port in $(seq 18830 18869); do
    cat > "$dir/mosquitto.conf" <<CONF
listener $port 127.0.0.1
allow_anonymous true
persistence false
log_dest stderr
log_type error
log_type warning
log_type notice
log_type information
CONF
    # Detached from ctest's pipes: the broker outlives this setup step.
    setsid "$broker" -c "$dir/mosquitto.conf" </dev/null >"$dir/broker.log" 2>&1 &
    pid=$!
    echo "$pid" > "$dir/pid"
    # mosquitto reports "running" after its listener is open; a taken port ends it instead.
    for _ in $(seq 1 100); do
      if grep -q " running" "$dir/broker.log"; then
        echo "$port" > "$dir/port"
        echo "test broker $pid on 127.0.0.1:$port"
        return 0
      fi
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.05
    done
    stop
  done
  echo "no test broker could start; last log:" >&2
  cat "$dir/broker.log" >&2
  return 1
}

case $cmd in
  start) start "$3" ;;
  stop) stop ;;
  *) echo "usage: $0 start DIR BROKER | stop DIR" >&2; exit 2 ;;
esac
