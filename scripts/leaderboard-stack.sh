# Sourced by scripts/check: start_leaderboard BUILD runs a private leaderboard (the front, Redis
# and two copies of the service of that build, on free ports of 127.0.0.1, in a folder of its
# own) and exports LEADERBOARD_TEST_URL and LEADERBOARD_TEST_REDIS_PORT for the tests;
# stop_leaderboard stops all of it and removes the folder. The EXIT trap stops them also when a test fails.
# LEADERBOARD_STACK_CONFIG names another configuration of the service than the tests' one;
# LEADERBOARD_STACK_REPLICAS=N adds N replicas and three Sentinels.
leaderboard_pid=
leaderboard_dir=
stop_leaderboard() {
  if [ -n "$leaderboard_pid" ]; then
    kill "$leaderboard_pid" 2>/dev/null || true
    wait "$leaderboard_pid" 2>/dev/null || true
  fi
  [ -n "$leaderboard_dir" ] && rm -rf "$leaderboard_dir"
  leaderboard_pid= leaderboard_dir=
  unset LEADERBOARD_TEST_URL LEADERBOARD_TEST_REDIS_PORT
}
trap stop_leaderboard EXIT
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
start_leaderboard() {
  local build=$1 dir
  [ -x "$build/server/leaderboard-server" ] || return 0
  dir=$(mktemp -d "${TMPDIR:-/tmp}/leaderboard-check.XXXXXX")
  leaderboard_dir=$dir
  LEADERBOARD_TEST_REDIS_PORT=$(free_port)
  scripts/leaderboard-server --build "$build" --dir "$dir" --port "$(free_port)" \
    --redis-port "$LEADERBOARD_TEST_REDIS_PORT" --config "${LEADERBOARD_STACK_CONFIG:-tests/server/test-config.json}" \
    --replicas "${LEADERBOARD_STACK_REPLICAS:-0}" \
    --ready-file "$dir/ready" >"$dir/stack.log" 2>&1 &
  leaderboard_pid=$!
  for _ in $(seq 300); do
    [ -s "$dir/ready" ] && break
    kill -0 "$leaderboard_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -s "$dir/ready" ] || { cat "$dir/stack.log" >&2; echo "check: the leaderboard did not start" >&2; exit 1; }
  LEADERBOARD_TEST_URL=$(cat "$dir/ready")
  export LEADERBOARD_TEST_URL LEADERBOARD_TEST_REDIS_PORT
}
