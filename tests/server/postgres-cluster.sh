#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for the server tests.
#
#   postgres-cluster.sh start STATE   # initdb + pg_ctl start in a fresh temp folder on a free port;
#                                     # writes the cluster's address ("postgresql://postgres@127.0.0.1:PORT/")
#                                     # to STATE and its folder to STATE.dir
#   postgres-cluster.sh stop STATE    # stops the cluster and removes its folder and STATE
#
# The cluster listens on loopback only, trusts every local connection and does not sync to disk:
# it lives for one test run. PostgreSQL refuses to run as root, so as root (CI) the cluster belongs
# to the "postgres" user of Debian's package and is run through runuser.
set -euo pipefail

action=${1:?start or stop}
state=$(realpath -m "${2:?state file}")

bindir=""
if command -v pg_config >/dev/null 2>&1; then
  bindir=$(pg_config --bindir)
fi
if [ ! -x "$bindir/initdb" ]; then
  bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
fi
if [ ! -x "$bindir/initdb" ]; then
  echo "postgres-cluster: initdb not found (Debian package postgresql)" >&2
  exit 1
fi

as_owner=()
if [ "$(id -u)" -eq 0 ]; then
  as_owner=(runuser -u postgres --)
fi

stop_cluster() {
  local dir=$1
  cd /
  if [ -f "$dir/data/postmaster.pid" ]; then
    "${as_owner[@]}" "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$dir"
}

case "$action" in
start)
  if [ -f "$state.dir" ]; then # left behind by a run that was cut off
    stop_cluster "$(cat "$state.dir")"
  fi
  dir=$(mktemp -d /tmp/hockeys-pg-XXXXXX)
  chmod 755 "$dir"
  if [ ${#as_owner[@]} -gt 0 ]; then
    chown postgres: "$dir"
  fi
  echo "$dir" >"$state.dir"
  cd "$dir" # the cluster's owner may not enter the folder the test runs in
  # Texts sort by the Russian rules unless a query says otherwise, as a federation's database may:
  # the server's lists must order by bytes all the same.
  "${as_owner[@]}" "$bindir/initdb" -D "$dir/data" -U postgres --auth=trust -E UTF8 --locale=C \
    --locale-provider=icu --icu-locale=ru-RU --no-sync \
    >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
  # A port nobody listens on: tried until one binds.
  for attempt in $(seq 1 20); do
    port=$((20000 + (RANDOM * 32768 + RANDOM) % 40000))
    if "${as_owner[@]}" "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 start \
      -o "-c listen_addresses=127.0.0.1 -p $port -k $dir -c fsync=off -c synchronous_commit=off \
          -c full_page_writes=off -c max_connections=400 -c shared_buffers=32MB" >/dev/null 2>&1; then
      echo "postgresql://postgres@127.0.0.1:$port/" >"$state"
      exit 0
    fi
  done
  cat "$dir/server.log" >&2 || true
  echo "postgres-cluster: the cluster did not start" >&2
  exit 1
  ;;
stop)
  if [ -f "$state.dir" ]; then
    stop_cluster "$(cat "$state.dir")"
  fi
  rm -f "$state" "$state.dir"
  ;;
*)
  echo "postgres-cluster: start or stop" >&2
  exit 2
  ;;
esac
