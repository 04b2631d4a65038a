#!/usr/bin/env bash
# Tries the README's two commands as a new user would. Makes a minimal Debian root with
# debootstrap (suite and mirror from this machine's apt sources, which the root also gets),
# copies one commit of this repository into fresh copies of it by git archive, and runs, as root
# inside each copy, test.sh then run.sh in one and run.sh then test.sh in the other. run.sh's
# questions are answered on standard input (no sound, a display mode); without a framebuffer
# the demo plays without a picture, and Esc ends it a few seconds after it starts. Prints each
# command's status and time and ctest's tests-passed line, and ends with status 1 when a
# command failed: test.sh by its status, run.sh when the demo did not start or did not end on
# Esc (which gives status 1) or at the end of the show (0). Not run by CI: it needs root, the
# package archive and about 5 GB of disk, and since it runs test.sh twice it takes more than
# twice test.sh's time (the README gives it), with the package downloads on top.
# Ctrl-C (or TERM, HUP) ends it within about six seconds at any step: what it started is ended
# (TERM, then KILL after two seconds), the roots are unmounted and removed as far as the four
# seconds after the signal allow (what is left is named; --keep keeps them; the logs are kept),
# and it exits with 130 (143, 129).
#
# Usage: bash scripts/fresh_root.sh [--order both|test-first|run-first] [--keep] [--work DIR] [COMMIT]
#   COMMIT   the commit to copy in (default HEAD; changes not committed are not copied)
#   --order  which orders to run (default both, each in its own fresh root)
#   --keep   keep the roots and their builds (default: only the logs are kept)
#   --work   folder for the roots and logs (default: a new folder under /var/tmp)
set -euo pipefail

usage() { sed -n '/^# Usage:/,/^# *--work/s/^# \{0,1\}//p' "$0"; }
args=("$@")
order=both keep=0 work="" commit=HEAD
while [ $# -gt 0 ]; do
  case "$1" in
    --order) order="${2:?}"; shift 2 ;;
    --keep) keep=1; shift ;;
    --work) work="${2:?}"; shift 2 ;;
    -h|--help) usage; exit 0 ;;
    -*) usage >&2; exit 2 ;;
    *) commit="$1"; shift ;;
  esac
done
case "$order" in
  both) orders=(test-first run-first) ;;
  test-first|run-first) orders=("$order") ;;
  *) usage >&2; exit 2 ;;
esac
[ "$(id -u)" -eq 0 ] || { echo "fresh_root: run as root" >&2; exit 1; }
repo=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
rev=$(git -C "$repo" rev-parse --verify "$commit^{commit}")

# Every mount below lives in a mount namespace of this script alone: none shows on the host,
# and all go away with the script, however it ends.
if [ -z "${VORTA_FRESH_NS:-}" ]; then
  VORTA_FRESH_NS=1 exec unshare --mount --propagation private -- "$BASH" "$0" "${args[@]}"
fi

# Seconds the demo plays before Esc, and the longest either command may take.
show_seconds=10
command_limit=5400

# The suite is this machine's release; the mirror is the first apt source that serves it.
. /etc/os-release
suite="${VERSION_CODENAME:?no release code name in /etc/os-release}"
one_line_uri() { # FILE: URI of the first "deb" line for $suite
  sed -e 's/#.*//' -e 's/\[[^]]*\]//' "$1" | awk -v s="$suite" '$1 == "deb" && $3 == s { print $2; exit }'
}
deb822_uri() { # FILE: URI of the first enabled "deb" paragraph whose suites hold $suite
  awk -v s="$suite" 'BEGIN { RS = ""; FS = "\n" }
    { types = uris = suites = ""; enabled = "yes"
      for (i = 1; i <= NF; i++) {
        if ($i ~ /^#/ || $i !~ /:/) continue
        key = tolower(substr($i, 1, index($i, ":") - 1)); val = substr($i, index($i, ":") + 1)
        if (key == "types") types = val; else if (key == "uris") uris = val
        else if (key == "suites") suites = val; else if (key == "enabled") enabled = tolower(val)
      }
      if (enabled ~ /no/ || (" " types " ") !~ / deb /) next
      n = split(suites, x, " "); for (j = 1; j <= n; j++) if (x[j] == s) { split(uris, u, " "); print u[1]; exit }
    }' "$1"
}
suites_of() { # FILE: every suite the file names
  case "$1" in
    *.sources) awk 'tolower($1) == "suites:" { for (i = 2; i <= NF; i++) print $i }' "$1" ;;
    *) sed -e 's/#.*//' -e 's/\[[^]]*\]//' "$1" | awk '$1 ~ /^deb(-src)?$/ { print $3 }' ;;
  esac
}
mirror="" source_files=()
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  case "$f" in *.sources) uri=$(deb822_uri "$f") ;; *) uri=$(one_line_uri "$f") ;; esac
  [ -z "$mirror" ] && mirror="$uri"
  # The root gets the files whose every suite is this release or one of its own
  # (updates, security), so it installs what this machine would.
  others=$(suites_of "$f" | grep -v -x -e "$suite" -e "$suite-[a-z-]*" || true)
  [ -z "$others" ] && [ -n "$(suites_of "$f")" ] && source_files+=("$f")
done
[ -n "$mirror" ] || { echo "fresh_root: no apt source serves $suite" >&2; exit 1; }

export DEBIAN_FRONTEND=noninteractive
roots=() children=()

# Every command that may take long runs in a session of its own, waited for with wait: a
# terminal's Ctrl-C then reaches this script alone, whose trap runs at once (a shell waiting
# for a command in the foreground runs its trap only when the command ends, and timeout puts
# the command it watches out of reach of the terminal anyway) and ends each such command with
# its whole process group.
start() { # COMMAND...: starts COMMAND in a process group of its own, whose id is left in $child
  setsid "$@" <&0 &
  child=$!
  children+=("$child")
}
finish() { # PID: waits for the command started as PID and returns its status
  local status=0 c rest=()
  wait "$1" || status=$?
  for c in "${children[@]}"; do [ "$c" = "$1" ] || rest+=("$c"); done
  children=("${rest[@]}")
  return "$status"
}
run() { # COMMAND...: runs COMMAND as start does and returns its status
  start "$@"
  finish "$child"
}

# Processes are found by what the kernel says of them: the process group of a command started
# above, or a root directory that is one of the roots (servers started by tests, a demo that
# did not end); they are ended by their ids.
live_processes() { # [ROOT]: pid of every live process in ROOT, or in any root or started group
  local p line f g r
  for p in /proc/[0-9]*; do
    p=${p#/proc/}
    [ "$p" = "$$" ] && continue
    { read -r line < "/proc/$p/stat"; } 2>/dev/null || continue
    read -r -a f <<< "${line##*) }"
    [ "${f[0]}" = Z ] && [ -z "${zombies:-}" ] && continue
    if [ $# -gt 0 ]; then
      [[ /proc/$p/root -ef $1 ]] && echo "$p"
      continue
    fi
    for g in "${children[@]}"; do [ "${f[2]}" = "$g" ] && { echo "$p"; continue 2; }; done
    for r in "${roots[@]}"; do [[ /proc/$p/root -ef $r ]] && { echo "$p"; continue 2; }; done
  done
  return 0
}
running() { # PID: whether PID is a live process (not a zombie)
  local line
  { read -r line < "/proc/$1/stat"; } 2>/dev/null || return 1
  line=${line##*) }
  [ "${line%% *}" != Z ]
}
processes_in() { # ROOT: "pid name" of every live process running inside ROOT
  local p
  for p in $(live_processes "$1"); do echo "$p $(cat "/proc/$p/comm" 2>/dev/null)"; done
}
end_processes() { # TERM to every started group and every process in a root; KILL after 2 s
  local sig g p pids
  for sig in TERM KILL; do
    pids=$(live_processes)
    [ -z "$pids" ] && break
    for g in "${children[@]}"; do kill -s "$sig" -- "-$g" 2>/dev/null || true; done
    for p in $pids; do kill -s "$sig" "$p" 2>/dev/null || true; done
    for _ in $(seq 20); do
      [ -z "$(live_processes)" ] && break
      sleep 0.1
    done
  done
  pids=$(live_processes)
  [ -z "$pids" ] || echo "fresh_root: still running after KILL: $(tr '\n' ' ' <<< "$pids")" >&2
}

# The roots' mounts as this mount namespace lists them, by canonical path.
mounts_under() { # ROOT: every mount point at or below ROOT, innermost first
  awk -v r="$1" '$5 == r || index($5, r "/") == 1 { print $5 }' /proc/self/mountinfo | tac
}
unmount_all() { # ROOT: unmounts everything below ROOT, lazily where a mount is busy
  local m
  for m in $(mounts_under "$1"); do
    umount "$m" 2>/dev/null || umount -l "$m" 2>/dev/null || true
  done
}
# A root is removed only when nothing is mounted below it: rm -rf would reach into what is.
# After an interrupt the removal is cut off four seconds after the signal (files that dpkg
# synced are slow to delete, and the script is to end at once), and what is left is named;
# rm inherits the ignored TERM, so it is ended with KILL.
deadline=""
cleanup() {
  set +e
  trap '' INT TERM HUP
  end_processes
  local root left removable=() rm_pid
  for root in "${roots[@]}"; do
    [ -d "$root" ] || continue
    unmount_all "$root"
    left=$(mounts_under "$root" | tr '\n' ' ')
    if [ -n "$left" ]; then
      echo "fresh_root: still mounted below $root, so it is not removed: $left" >&2
    elif [ "$keep" -eq 0 ]; then
      removable+=("$root")
    fi
  done
  rm_pid=""
  if [ "${#removable[@]}" -gt 0 ]; then
    rm -rf "${removable[@]}" &
    rm_pid=$!
  fi
  if [ -n "$deadline" ]; then
    # Meanwhile what was ended leaves zombies until init collects them, which can take a
    # second or two; they are waited for too, so that nothing of the script shows once it ends.
    while { { [ -n "$rm_pid" ] && running "$rm_pid"; } || [ -n "$(zombies=1 live_processes)" ]; } &&
          [ "${EPOCHREALTIME/./}" -lt "$deadline" ]; do
      sleep 0.1
    done
    [ -z "$rm_pid" ] || kill -KILL "$rm_pid" 2>/dev/null
  fi
  if [ -n "$rm_pid" ]; then
    wait "$rm_pid" 2>/dev/null
    left=$(for root in "${removable[@]}"; do [ -e "$root" ] && echo "$root"; done | tr '\n' ' ')
    [ -z "$left" ] || echo "fresh_root: left on disk so as to end at once (rm -rf to remove): $left" >&2
  fi
  if [ -n "$work" ]; then rm -f "$work/stdin.fifo"; fi
}
# The trap may run while a command's output goes to its log: what it says, and what the cleanup
# says, goes where the script's own output goes.
exec {script_out}>&1 {script_err}>&2
interrupted() { # SIGNAL STATUS
  deadline=$(( ${EPOCHREALTIME/./} + 4000000 ))
  exec 1>&"$script_out" 2>&"$script_err"
  echo >&2
  echo "fresh_root: $1: ending what it started and cleaning up${work:+ (logs in $work/logs)}" >&2
  exit "$2"
}
trap cleanup EXIT
trap 'interrupted SIGINT 130' INT
trap 'interrupted SIGTERM 143' TERM
trap 'interrupted SIGHUP 129' HUP

if ! command -v debootstrap > /dev/null; then
  echo "installing debootstrap"
  run apt-get update -qq
  run apt-get install -y -qq --no-install-recommends debootstrap > /dev/null
fi

[ -n "$work" ] || work=$(mktemp -d /var/tmp/vorta-fresh.XXXXXX)
mkdir -p "$work/logs"
# The kernel names mounts by canonical paths: a relative or symlinked folder is resolved here,
# once, for everything below.
work=$(realpath -e "$work")
case "$work" in
  *[[:space:]\\]*) echo "fresh_root: the work folder may hold no blanks or backslashes: $work" >&2
                   exit 2 ;;
esac

# What a chroot needs of a running system: /proc, a read-only /sys, and a small /dev of its
# own (the usual character devices, a private pseudo-terminal instance for tests that open
# one, shared memory for the X and sound servers).
mount_system() {
  local root="$1" d
  mount -t proc -o nosuid,nodev,noexec proc "$root/proc"
  mount -t sysfs -o ro,nosuid,nodev,noexec sysfs "$root/sys"
  mount -t tmpfs -o mode=755,nosuid tmpfs "$root/dev"
  for d in null zero full random urandom tty; do
    touch "$root/dev/$d"
    mount --bind "/dev/$d" "$root/dev/$d"
  done
  mkdir "$root/dev/pts" "$root/dev/shm"
  mount -t devpts -o newinstance,ptmxmode=0666,mode=620,gid=5 devpts "$root/dev/pts"
  mount -t tmpfs -o mode=1777,nosuid,nodev tmpfs "$root/dev/shm"
  ln -s pts/ptmx "$root/dev/ptmx"
  ln -s /proc/self/fd "$root/dev/fd"
  ln -s /proc/self/fd/0 "$root/dev/stdin"
  ln -s /proc/self/fd/1 "$root/dev/stdout"
  ln -s /proc/self/fd/2 "$root/dev/stderr"
}

# The base root: minbase of this release, this machine's apt sources and name service, and
# no services started by packages (the usual policy for a chroot).
base="$work/base"
roots+=("$base")
echo "debootstrap --variant=minbase $suite (mirror from this machine's apt sources) into $base"
t0=$(date +%s)
if ! run debootstrap --variant=minbase "$suite" "$base" "$mirror" > "$work/logs/debootstrap.log" 2>&1; then
  tail -20 "$work/logs/debootstrap.log" >&2
  echo "fresh_root: debootstrap failed (log: $work/logs/debootstrap.log)" >&2
  exit 1
fi
# debootstrap unmounts what it mounted; a copy of the base must not take any of it along.
unmount_all "$base"
if [ "${#source_files[@]}" -gt 0 ]; then
  rm -f "$base/etc/apt/sources.list"
  cp "${source_files[@]}" "$base/etc/apt/sources.list.d/"
fi
cp -L /etc/resolv.conf "$base/etc/resolv.conf"
printf '#!/bin/sh\nexit 101\n' > "$base/usr/sbin/policy-rc.d"
chmod 755 "$base/usr/sbin/policy-rc.d"
echo "base root ready in $(( $(date +%s) - t0 )) s; sources: ${source_files[*]:-as debootstrap wrote them}"

in_root() { # ROOT COMMAND...: starts COMMAND (as start does) in ROOT's project, as a login would
  local root="$1"; shift
  local env=(HOME=/root USER=root LOGNAME=root SHELL=/bin/bash TERM=dumb LANG=C.UTF-8
             PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin)
  local v
  for v in http_proxy https_proxy no_proxy; do [ -n "${!v:-}" ] && env+=("$v=${!v}"); done
  start timeout -k 10 "$command_limit" chroot "$root" /usr/bin/env -i "${env[@]}" \
    bash -c 'cd /root/vorta && "$@"' bash "$@"
}

# test.sh with nothing on standard input.
run_test() { # ROOT LOG
  in_root "$1" bash scripts/test.sh < /dev/null > "$2" 2>&1
  finish "$child"
}

# run.sh with its answers on standard input once the demo has started: sound 0, display
# mode 7; Esc after show_seconds. Leaves a note on what the demo did in $note.
run_demo() { # ROOT LOG
  local root="$1" log="$2" fifo="$work/stdin.fifo" pid p vorta="" status
  rm -f "$fifo"; mkfifo "$fifo"
  exec {input}<> "$fifo"
  in_root "$root" bash scripts/run.sh < "$fifo" > "$log" 2>&1
  pid=$child
  # The demo is the process whose program is the built vorta of this root.
  while kill -0 "$pid" 2>/dev/null && [ -z "$vorta" ]; do
    sleep 1
    for p in /proc/[0-9]*; do
      [[ $p/exe -ef $root/root/vorta/build/runtime/vorta ]] && vorta=${p#/proc/}
    done
  done
  if [ -n "$vorta" ]; then
    printf '0\n7\n' >&"$input"
    run sleep "$show_seconds"
    if kill -0 "$vorta" 2>/dev/null; then
      printf '\033' >&"$input"
      for _ in $(seq 30); do kill -0 "$vorta" 2>/dev/null || break; sleep 1; done
      if kill -0 "$vorta" 2>/dev/null; then
        note="demo started, did not end on Esc (ended by a signal)"; kill "$vorta" 2>/dev/null || true
      else
        note="demo started, played ${show_seconds} s, ended by Esc"
      fi
    else
      note="demo started, ended by itself within ${show_seconds} s"
    fi
  else
    note="demo did not start"
  fi
  status=0; finish "$pid" || status=$?
  exec {input}>&-
  rm -f "$fifo"
  return "$status"
}

results=()
for o in "${orders[@]}"; do
  case "$o" in test-first) cmds=(test run) ;; *) cmds=(run test) ;; esac
  root="$work/$o"
  roots+=("$root")
  run cp -a "$base" "$root"
  mkdir -p "$root/root/vorta"
  git -C "$repo" archive --format=tar "$rev" | tar -x -C "$root/root/vorta"
  mount_system "$root"
  for c in "${cmds[@]}"; do
    log="$work/logs/$o-$c.log"
    echo "[$o] bash scripts/$c.sh  (log: $log)"
    note="" status=0 verdict=FAIL
    t0=$(date +%s)
    if [ "$c" = test ]; then run_test "$root" "$log" || status=$?; else run_demo "$root" "$log" || status=$?; fi
    secs=$(( $(date +%s) - t0 ))
    if [ "$c" = test ]; then
      # sanitize_show.sh's ctest comes first, the ctest of every test last.
      passed=$(grep -E '^[0-9]+% tests passed' "$log" || true)
      note=$(tail -1 <<< "$passed")
      note="${note:-no tests-passed line}"
      if [ "$(wc -l <<< "$passed")" -ge 2 ]; then
        note="$note$(head -1 <<< "$passed" | awk '{ print "; sanitized show: " $4 " failed of " $NF }')"
      fi
      [ "$status" -eq 0 ] && verdict=pass
    else
      case "$status:$note" in
        1:*"ended by Esc"|0:*"ended by itself"*) verdict=pass ;;
      esac
    fi
    echo "[$o] bash scripts/$c.sh: status $status in $secs s; $note"
    left=$(processes_in "$root" | tr '\n' ' ')
    if [ -n "$left" ]; then
      echo "[$o] left running in the root after $c.sh (ended now): $left"
      end_processes
    fi
    results+=("$o|$c.sh|$status|$secs|$verdict|$note")
  done
  end_processes
  unmount_all "$root"
done

echo
echo "Commit $rev, suite $suite, $(nproc) cores; logs in $work/logs"
failed=0
printf '%-11s %-8s %6s %7s %-7s  %s\n' order command status seconds verdict result
for r in "${results[@]}"; do
  IFS='|' read -r o c s t v n <<< "$r"
  printf '%-11s %-8s %6s %7s %-7s  %s\n' "$o" "$c" "$s" "$t" "$v" "$n"
  [ "$v" = pass ] || failed=1
done
warnings=$(grep -h -i -e '^debconf' -e 'apt-utils' "$work"/logs/*-*.log | sort | uniq -c || true)
echo "debconf warnings in the logs: ${warnings:-none}"
exit "$failed"
