# Shared by the install checks (sourced): a skip on a missing tool, a scratch folder that
# goes at exit, and failures counted so that one run reports them all.

# Skips the test (CTest's SKIP_RETURN_CODE) when one of the tools is missing.
need_tools() {
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "SKIP: $tool is missing (scripts/deps.sh test installs it)"
            exit 77
        fi
    done
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Ends the test: 1 after any failure, else 0 with the summary $1.
finish() {
    if [ "$failures" -ne 0 ]; then
        echo "$failures check(s) failed"
        exit 1
    fi
    echo "$1"
}
