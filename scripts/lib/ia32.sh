# shellcheck shell=bash
# Whether this machine runs 32-bit x86 programs at all. A 64-bit kernel runs
# them through its IA-32 emulation, which some hosts have switched off (built
# without it, or ia32_emulation=0 on the kernel's command line); there every
# i386 program fails with "Exec format error", Wine's 32-bit loader included,
# and so do the maintainer scripts of i386 packages that run their own
# programs. Sourced.
#
#   host_runs_i386     true when it does; otherwise sets ia32_reason to why not
#   skip_unless_runs BITS
#                      for a test of a BITS-bit program: where that is 32 and
#                      the host cannot run it, says so and ends the test with
#                      status 77 (CTest's skipped)
#
# The probe is the smallest i386 Linux program there is, written out byte by
# byte so that it needs no compiler: an ELF header, one program header that
# loads the file at 0x08048000, and three instructions at 0x08048054 that end
# the process with status 0 (mov eax, 1; xor ebx, ebx; int 0x80).

ia32_reason=

host_runs_i386() {
    local dir probe status
    dir=$(mktemp -d)
    probe=$dir/probe
    {
        printf '\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00'
        printf '\x02\x00\x03\x00\x01\x00\x00\x00\x54\x80\x04\x08\x34\x00\x00\x00'
        printf '\x00\x00\x00\x00\x00\x00\x00\x00\x34\x00\x20\x00\x01\x00\x00\x00'
        printf '\x00\x00\x00\x00'
        printf '\x01\x00\x00\x00\x00\x00\x00\x00\x00\x80\x04\x08\x00\x80\x04\x08'
        printf '\x5d\x00\x00\x00\x5d\x00\x00\x00\x05\x00\x00\x00\x00\x10\x00\x00'
        printf '\xb8\x01\x00\x00\x00\x31\xdb\xcd\x80'
    } >"$probe"
    chmod +x "$probe"
    status=0
    ia32_reason=$("$probe" 2>&1) || status=$?
    rm -rf "$dir"
    if ((status == 0)); then
        ia32_reason=
        return 0
    fi
    # The shell says why the kernel refused it ("Exec format error").
    ia32_reason="this host cannot run 32-bit x86 programs (IA-32 emulation is off: an i386 program fails with \"${ia32_reason##*: }\")"
    return 1
}

skip_unless_runs() {
    if [[ $1 == 32 ]] && ! host_runs_i386; then
        echo "SKIPPED: $ia32_reason"
        exit 77
    fi
}
