#!/usr/bin/env bash
# A throw-away Kannel on loopback for the gateway tests: bearerbox, smsbox and
# the test SMSC fakesmsc, taken from the distribution's packages with
# apt-get download and unpacked beside the build, never installed.
#
#   kannel-harness.sh fetch CACHE        download and unpack (once); exit 77
#                                        with a message when they cannot be had
#   kannel-harness.sh start CACHE DIR [WATCH_PID]
#                                        write DIR/kannel.conf on free loopback
#                                        ports, start the boxes, write DIR/env
#   kannel-harness.sh stop-smsc DIR      stop fakesmsc only (queue-full cases)
#   kannel-harness.sh stop DIR           stop every box by its PID
#
# Each box may take KANNEL_START_SECONDS (120) to come up; a start that fails
# (a port taken meanwhile, a box that exits) is tried twice more on other
# ports, and the last failure names the box.
#
# With WATCH_PID, a watcher stops the boxes when that process is gone, so a
# test that crashes leaves nothing running.
set -euo pipefail

skip() { echo "SKIP: $*" >&2; exit 77; }
die() { echo "kannel-harness: $*" >&2; exit 1; }

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

# Hard dependencies of the given packages that this machine lacks, with theirs.
missing_dependencies() {
    local -A seen=()
    local queue=("$@") pkg dep
    for pkg in "$@"; do seen[$pkg]=1; done
    while ((${#queue[@]})); do
        pkg="${queue[0]}"; queue=("${queue[@]:1}")
        for dep in $(apt-cache depends --no-recommends --no-suggests --no-conflicts --no-breaks \
                         --no-replaces --no-enhances "$pkg" 2>/dev/null |
                     awk '$1 == "Depends:" || $1 == "PreDepends:" { print $2 }' | grep -v '^<' | sort -u); do
            [[ -n "${seen[$dep]:-}" ]] && continue
            seen[$dep]=1
            installed "$dep" && continue
            echo "$dep"
            queue+=("$dep")
        done
    done
}

libpath() { echo "$1/root/usr/lib/x86_64-linux-gnu:$1/root/usr/lib"; }

fetch() {
    local cache="$1"
    mkdir -p "$cache/debs"
    cache="$(cd "$cache" && pwd)"
    if [[ -x "$cache/root/usr/sbin/bearerbox" && -f "$cache/root/.complete" ]]; then
        return 0
    fi
    command -v apt-get >/dev/null && command -v dpkg-deb >/dev/null || skip "apt-get and dpkg-deb are needed to fetch Kannel"
    local packages=(kannel kannel-extras)
    mapfile -t extra < <(missing_dependencies "${packages[@]}")
    packages+=("${extra[@]}")
    (cd "$cache/debs" && apt-get download "${packages[@]}" >/dev/null 2>"$cache/download.log") ||
        skip "the Kannel packages could not be downloaded (${packages[*]}): $(tail -n 1 "$cache/download.log")"
    rm -rf "$cache/root"
    local deb
    for deb in "$cache"/debs/*.deb; do dpkg-deb -x "$deb" "$cache/root"; done
    local binary missing
    for binary in usr/sbin/bearerbox usr/sbin/smsbox usr/lib/kannel/test/fakesmsc; do
        [[ -x "$cache/root/$binary" ]] || die "$binary is not in the packages"
        missing="$(LD_LIBRARY_PATH="$(libpath "$cache")" ldd "$cache/root/$binary" | awk '/not found/ { print $1 }')"
        [[ -z "$missing" ]] || skip "$binary still lacks: $missing"
    done
    touch "$cache/root/.complete"
}

free_port() {
    python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()'
}

# How long each box may take to come up: generous, since the tests run on
# loaded machines; KANNEL_START_SECONDS overrides it.
start_seconds="${KANNEL_START_SECONDS:-120}"

# Why a start did not finish, for the message of the last attempt.
failure=""

# Waits for a box's port; false with $failure saying which box and why.
wait_for_port() {
    local port="$1" what="$2" log="$3" pid="$4" deadline=$((SECONDS + start_seconds))
    while ((SECONDS < deadline)); do
        if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then return 0; fi
        if ! kill -0 "$pid" 2>/dev/null; then
            failure="$what exited before opening port $port; its output: $(grep -m 3 -E 'ERROR|PANIC' "$log" 2>/dev/null | tr '\n' ' ')"
            return 1
        fi
        sleep 0.1
    done
    failure="$what did not open port $port within $start_seconds s"
    return 1
}

# The admin page's status, empty while bearerbox does not answer.
box_status() {
    (exec 3<>"/dev/tcp/127.0.0.1/$1" &&
        printf 'GET /status.txt?password=harness-admin HTTP/1.0\r\n\r\n' >&3 && cat <&3) 2>/dev/null || true
}

# Waits until bearerbox reports its test SMSC and smsbox connected; until
# then a message is only queued ("3:"), which the tests must not meet by
# chance. False with $failure naming the box that did not connect.
wait_online() {
    local admin="$1" dir="$2" deadline=$((SECONDS + start_seconds)) status smsc box
    while ((SECONDS < deadline)); do
        status="$(box_status "$admin")"
        smsc=0; box=0
        grep -q 'fake\[fake\].*(online' <<<"$status" && smsc=1
        grep -q 'smsbox:.*(on-line' <<<"$status" && box=1
        ((smsc && box)) && return 0
        local name
        for name in fakesmsc smsbox; do
            if ! kill -0 "$(cat "$dir/$name.pid")" 2>/dev/null; then
                failure="$name exited before connecting to bearerbox; its output: $(tail -n 3 "$dir/$name.out" 2>/dev/null | tr '\n' ' ')"
                return 1
            fi
        done
        sleep 0.1
    done
    if ((smsc)); then
        failure="smsbox did not connect to bearerbox within $start_seconds s; it said: $(grep -m 3 -E 'ERROR|PANIC' "$dir/smsbox.log" 2>/dev/null | tr '\n' ' ')"
    else
        failure="fakesmsc did not connect to bearerbox within $start_seconds s; it said: $(tail -n 3 "$dir/fakesmsc.out" 2>/dev/null | tr '\n' ' ')"
    fi
    return 1
}

# One try at starting the boxes on fresh ports; false with $failure set and
# every box it started stopped again.
start_boxes() {
    local cache="$1" dir="$2"
    rm -rf "$dir/store"
    mkdir -p "$dir/store"
    local admin smsbox_port smsc_port sendsms
    admin="$(free_port)"; smsbox_port="$(free_port)"; smsc_port="$(free_port)"; sendsms="$(free_port)"
    local user="${KANNEL_USER:-corvane}" password="${KANNEL_PASSWORD:-harness-secret}"
    cat > "$dir/kannel.conf" <<CONF
group = core
admin-port = $admin
admin-interface = 127.0.0.1
admin-password = harness-admin
admin-allow-ip = 127.0.0.1
smsbox-port = $smsbox_port
smsbox-interface = 127.0.0.1
box-allow-ip = 127.0.0.1
log-file = "$dir/bearerbox.log"
log-level = 0
store-type = file
store-location = "$dir/store/kannel.store"
dlr-storage = internal
sms-incoming-queue-limit = ${KANNEL_QUEUE_LIMIT:--1}
sms-outgoing-queue-limit = ${KANNEL_QUEUE_LIMIT:--1}
${KANNEL_CORE_EXTRA:-}

group = smsc
smsc = fake
smsc-id = fake
port = $smsc_port
connect-allow-ip = 127.0.0.1

group = smsbox
bearerbox-host = 127.0.0.1
bearerbox-port = $smsbox_port
sendsms-port = $sendsms
sendsms-interface = 127.0.0.1
log-file = "$dir/smsbox.log"
log-level = 0
${KANNEL_SMSBOX_EXTRA:-}

group = sendsms-user
username = $user
password = $password
max-messages = ${KANNEL_MAX_MESSAGES:-24}
default-sender = 12345
concatenation = true
${KANNEL_USER_EXTRA:-}
CONF
    local lib
    lib="$(libpath "$cache")"
    LD_LIBRARY_PATH="$lib" "$cache/root/usr/sbin/bearerbox" "$dir/kannel.conf" >"$dir/bearerbox.out" 2>&1 &
    echo $! >"$dir/bearerbox.pid"
    if ! wait_for_port "$smsc_port" bearerbox "$dir/bearerbox.out" "$(cat "$dir/bearerbox.pid")"; then
        stop_all "$dir"; return 1
    fi
    LD_LIBRARY_PATH="$lib" "$cache/root/usr/lib/kannel/test/fakesmsc" -H 127.0.0.1 -r "$smsc_port" -m 0 \
        "1 2 text unused" >"$dir/fakesmsc.out" 2>&1 &
    echo $! >"$dir/fakesmsc.pid"
    LD_LIBRARY_PATH="$lib" "$cache/root/usr/sbin/smsbox" "$dir/kannel.conf" >"$dir/smsbox.out" 2>&1 &
    echo $! >"$dir/smsbox.pid"
    if ! wait_for_port "$sendsms" smsbox "$dir/smsbox.out" "$(cat "$dir/smsbox.pid")" ||
        ! wait_online "$admin" "$dir"; then
        stop_all "$dir"; return 1
    fi
    cat >"$dir/env" <<ENV
SENDSMS_URL=http://127.0.0.1:$sendsms/cgi-bin/sendsms
ADMIN_PORT=$admin
SMSC_PORT=$smsc_port
USER=$user
PASSWORD=$password
ENV
}

start() {
    local cache dir="$2" watch="${3:-}" attempt
    fetch "$1"
    cache="$(cd "$1" && pwd)"
    mkdir -p "$dir"
    dir="$(cd "$dir" && pwd)"
    # A free port may be taken by another program before a box binds it:
    # that try is given up and the boxes start again on other ports.
    for attempt in 1 2 3; do
        start_boxes "$cache" "$dir" && break
        ((attempt < 3)) || die "$failure"
        echo "kannel-harness: $failure; starting again" >&2
    done
    if [[ -n "$watch" ]]; then
        (
            trap '' HUP
            while kill -0 "$watch" 2>/dev/null && [[ -f "$dir/bearerbox.pid" ]]; do sleep 1; done
            stop_all "$dir"
        ) </dev/null >/dev/null 2>&1 &
        echo $! >"$dir/watcher.pid"
    fi
}

stop_box() {
    local file="$1/$2.pid" pid i
    [[ -f "$file" ]] || return 0
    pid="$(cat "$file")"
    if kill -0 "$pid" 2>/dev/null; then
        kill "$pid" 2>/dev/null || true
        for ((i = 0; i < 100 && $(kill -0 "$pid" 2>/dev/null && echo 1 || echo 0); i++)); do sleep 0.05; done
        kill -9 "$pid" 2>/dev/null || true
    fi
    rm -f "$file"
}

stop_all() {
    stop_box "$1" smsbox
    stop_box "$1" fakesmsc
    stop_box "$1" bearerbox
}

case "${1:-}" in
    fetch) fetch "$2" ;;
    start) start "$2" "$3" "${4:-}" ;;
    stop-smsc) stop_box "$2" fakesmsc ;;
    stop) stop_all "$2"; stop_box "$2" watcher ;;
    *) die "usage: $0 fetch CACHE | start CACHE DIR [WATCH_PID] | stop-smsc DIR | stop DIR" ;;
esac
