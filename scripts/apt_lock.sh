# Sourced by scripts/setup.sh and scripts/deps/common.sh: while another
# program installs packages it holds apt's locks, and apt-get fails at once.
# Both wait for it instead, up to five minutes, and say so. apt waits by
# itself only for the dpkg lock (DPkg::Lock::Timeout, silently with -qq),
# not for the package lists' lock that "apt-get update" takes.

ORQ_APT_WAIT=300
ORQ_APT=(apt-get -o DPkg::Lock::Timeout=$ORQ_APT_WAIT)

# Prints the program holding one of apt's locks, if one does. /proc/locks
# names a locked file by its inode number, and needs no privileges.
orq_apt_lock_holder() {
  local file inode pid
  for file in /var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock /var/cache/apt/archives/lock; do
    inode=$(stat -c %i "$file" 2>/dev/null) || continue
    # Lines with "->" are processes waiting for a lock, not holding it.
    pid=$(awk -v inode="$inode" '$2 != "->" { n = split($6, id, ":"); if (id[n] == inode) { print $5; exit } }' \
      /proc/locks 2>/dev/null || true)
    if [ -n "$pid" ]; then
      echo "$(cat "/proc/$pid/comm" 2>/dev/null || echo "a program") (process $pid)"
      return 0
    fi
  done
}

# Waits while another program holds apt's locks, at most ORQ_APT_WAIT seconds.
orq_wait_for_apt() {
  local holder waited=0
  while [ $waited -lt $ORQ_APT_WAIT ]; do
    holder=$(orq_apt_lock_holder)
    [ -n "$holder" ] || return 0
    [ $waited -eq 0 ] && echo "Waiting for $holder to finish with the package manager (up to $((ORQ_APT_WAIT / 60)) minutes)..." >&2
    sleep 1
    waited=$((waited + 1))
  done
}
