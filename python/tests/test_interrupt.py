"""Ctrl-C: a long computation of the converged values ends with
KeyboardInterrupt soon after SIGINT, in the library and in the report."""

import signal
import subprocess
import sys
import time

import pytest

# A thin ring round a strong medium: every angle on its own, several
# milliseconds each; the whole call takes minutes.
LONG_CALL = ("kovre.transmission(1, 1.001, 40, 0.1, "
             "numpy.linspace(0, 180, 20000))")
# The child takes Ctrl-C as an interactive interpreter does, even where the
# test runner's own parent ignores SIGINT.
PRELUDE = ("import signal, sys, numpy, kovre\n"
           "signal.signal(signal.SIGINT, signal.default_int_handler)\n")
# From SIGINT to the end of the child, at most.
PROMPT_S = 5.0


def interrupt(arguments, ready=None):
    """Starts a child process, waits until it writes ``ready`` to standard
    output (or a second), sends it SIGINT; returns the completed process
    (text) and the seconds from SIGINT to its end."""
    child = subprocess.Popen(arguments, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, text=True)
    try:
        if ready is not None:
            assert child.stdout.readline() == ready
        time.sleep(1.0)
        assert child.poll() is None, "ended before the signal"
        child.send_signal(signal.SIGINT)
        sent = time.monotonic()
        out, err = child.communicate(timeout=60)
        took = time.monotonic() - sent
    finally:
        child.kill()
        child.wait()
    return subprocess.CompletedProcess(arguments, child.returncode, out,
                                       err), took


def test_a_long_call_ends_with_keyboard_interrupt():
    ran, took = interrupt([sys.executable, "-c", PRELUDE +
                           "print('calling', flush=True)\n" + LONG_CALL],
                          ready="calling\n")
    assert took < PROMPT_S
    assert ran.stderr.rstrip().endswith("KeyboardInterrupt"), ran.stderr
    assert ran.returncode == -signal.SIGINT


def test_the_process_goes_on_after_the_interrupt():
    ran, took = interrupt([sys.executable, "-c", PRELUDE +
                           "print('calling', flush=True)\n"
                           "try:\n"
                           f"    {LONG_CALL}\n"
                           "except KeyboardInterrupt:\n"
                           "    c = kovre.transmission(1, 2, 0.5, 0.1, 10)\n"
                           "    print(repr(float(c.kovren)))\n"],
                          ready="calling\n")
    assert took < PROMPT_S
    assert ran.returncode == 0, ran.stderr
    # kovint 1 2 0.5 0.1 10:10:1
    assert float(ran.stdout) == pytest.approx(0.745946394896, rel=1e-11)


def test_the_report_ends_with_status_130(tmp_path):
    control = tmp_path / "KOVRET.DAT"
    control.write_text("THIN.TXT\nT\nc\n1 1.001 5 0.1 10\n" * 20)
    ran, took = interrupt([sys.executable, "-c", PRELUDE +
                           "from kovre.__main__ import main\n"
                           "print('calling', flush=True)\n"
                           f"sys.exit(main(['report', {str(control)!r}, "
                           f"'-o', {str(tmp_path / 'out')!r}]))\n"],
                          ready="calling\n")
    assert took < PROMPT_S
    assert (ran.returncode, ran.stdout, ran.stderr) == (130, "", "")
