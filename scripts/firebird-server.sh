#!/usr/bin/env bash
# Starts or stops the Firebird server that the server-mode tests use, on
# 127.0.0.1 only. The server runs from a private copy of the configuration
# (loopback binding, its own port, its own security database holding the
# program's user), so the machine's own Firebird setup is left untouched.
#
#   firebird-server.sh start STATE_DIR   prints the server name for KORV_TEST_SERVER
#   firebird-server.sh stop STATE_DIR    stops the server started with STATE_DIR
set -euo pipefail

action="$1"
state="$2"
FB_LIB=/usr/lib/x86_64-linux-gnu/firebird/3.0
if [ ! -d "$FB_LIB" ]; then FB_LIB="$(dirname "$(dpkg -L firebird3.0-server-core | grep '/plugins$' | head -1)")"; fi

# A port on 127.0.0.1 that nothing listens on.
free_port() {
  local port
  for _ in $(seq 1 200); do
    port=$((20000 + RANDOM % 40000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "$port"
      return 0
    fi
  done
  echo "firebird-server: no free port found" >&2
  return 1
}

stop_server() {
  if [ -f "$state/server.pid" ]; then
    pid="$(cat "$state/server.pid")"
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
    rm -f "$state/server.pid"
  fi
}

case "$action" in
start)
  # Starting again on the same state folder replaces the server started there.
  stop_server
  mkdir -p "$state/root" "$state/lock"
  # A root of our own: the engine's plugins and messages by link, our conf.
  for f in "$FB_LIB"/* /usr/share/firebird/3.0/* /etc/firebird/3.0/*; do
    [ -e "$f" ] || continue
    name="$(basename "$f")"
    [ -e "$state/root/$name" ] || ln -s "$f" "$state/root/$name"
  done
  # The character-set module is loaded only from inside the root: a copy.
  rm -rf "$state/root/intl"
  mkdir -p "$state/root/intl"
  cp -L "$FB_LIB"/intl/* "$state/root/intl/"
  port="$(free_port)"
  rm -f "$state/root/firebird.conf" "$state/root/databases.conf"
  {
    echo "RemoteBindAddress = 127.0.0.1"
    echo "RemoteServicePort = $port"
    echo "SecurityDatabase = $state/security3.fdb"
    echo "WireCrypt = Enabled"
    echo "IpcName = korv_test_$port"
  } > "$state/root/firebird.conf"
  echo "security.db = $state/security3.fdb" > "$state/root/databases.conf"
  # The security database with the program's user, made with the embedded engine.
  if [ ! -f "$state/security3.fdb" ]; then
    cp /usr/share/firebird/3.0/security.fdb "$state/security3.fdb" 2>/dev/null ||
      cp /var/lib/firebird/3.0/system/security3.fdb "$state/security3.fdb"
  fi
  FIREBIRD="$state/root" FIREBIRD_LOCK="$state/lock" isql-fb -q -user SYSDBA "$state/security3.fdb" >/dev/null <<'SQL'
create or alter user KTFWUCK7 password 'wexo' using plugin Srp;
commit;
SQL
  FIREBIRD="$state/root" FIREBIRD_LOCK="$state/lock" nohup /usr/sbin/firebird \
    -e "$state/root" -el "$state/lock" >"$state/server.log" 2>&1 &
  echo $! > "$state/server.pid"
  for _ in $(seq 1 50); do
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "127.0.0.1/$port"
      exit 0
    fi
    sleep 0.2
  done
  echo "firebird-server: the server did not start; see $state/server.log" >&2
  cat "$state/server.log" >&2 || true
  exit 1
  ;;
stop)
  stop_server
  ;;
*)
  echo "usage: $0 start|stop STATE_DIR" >&2
  exit 2
  ;;
esac
