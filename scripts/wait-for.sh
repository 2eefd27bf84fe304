# shellcheck shell=bash
# Sourced by the scripts that drive the program under their own X server.

# wait_for WHAT COMMAND...: runs COMMAND until it succeeds, for 60 s at the most; then says
# WHAT and fails. Deadlines are generous: a loaded machine, or a sanitizer build, is slow
# to start.
wait_for() {
    local what=$1
    shift
    for _ in $(seq 600); do
        "$@" && return 0
        sleep 0.1
    done
    echo "$0: $what" >&2
    return 1
}
