#!/usr/bin/env python3
"""Key to sound in a window: the time from a key press to the first sample of its effect in the
sound card's output. zumbel runs on the demo CD under its own Xvfb with SDL's disk audio driver
writing into a pipe read here, a callback to a write (the disk_audio_unbuffered library
preloaded), each sample taken as played from the moment its callback wrote it plus its place in
the callback's buffer. The keys are two ordinary keys the main screen refuses with an effect
(x and z), PRESSES times each, about a second apart; each press goes through XTest from this
process (the time taken is the event's own), or through a run of xdotool with --xdotool (whose
start-up, some 10 ms, then counts too).
  bench/key_sound.py ZUMBEL DEMO_CD UNBUFFERED_LIBRARY [PRESSES] [--xdotool]
Prints min / median / max in milliseconds."""
import array
import ctypes
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

args = [a for a in sys.argv[1:] if a != "--xdotool"]
use_xdotool = "--xdotool" in sys.argv
zumbel, demo, shim = map(os.path.realpath, args[:3])
presses = int(args[3]) if len(args) > 3 else 10
RATE = 48000
work = tempfile.mkdtemp()
# The display BENCH_DISPLAY names, or one the server finds free itself (-displayfd): a number
# picked at random could be another server's on a shared machine.
server = ["Xvfb", "-screen", "0", "1400x1100x24", "-noreset", "-nolisten", "tcp"]
if os.environ.get("BENCH_DISPLAY"):
    display = os.environ["BENCH_DISPLAY"]
    xvfb = subprocess.Popen(server + [display], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
else:
    rfd, wfd = os.pipe()
    xvfb = subprocess.Popen(server + ["-displayfd", str(wfd)], pass_fds=(wfd,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(wfd)
    with os.fdopen(rfd) as f:
        display = ":" + f.readline().strip()
env = dict(os.environ, DISPLAY=display)
for _ in range(50):
    if subprocess.run(["xdpyinfo"], env=env, stdout=subprocess.DEVNULL,
                      stderr=subprocess.DEVNULL).returncode == 0:
        break
    time.sleep(0.1)

pipe = os.path.join(work, "card")
os.mkfifo(pipe)
chunks = []  # (arrival in ns, bytes): one callback's buffer each


def read_card():
    fd = os.open(pipe, os.O_RDONLY)
    while True:
        b = os.read(fd, 1 << 16)
        if not b:
            break
        chunks.append((time.perf_counter_ns(), b))


reader = threading.Thread(target=read_card, daemon=True)
reader.start()
os.makedirs(os.path.join(work, "c"))
zenv = dict(env, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=pipe, LD_PRELOAD=shim)
z = subprocess.Popen([zumbel, "--drive", "C=" + os.path.join(work, "c"), "-1"], cwd=demo, env=zenv,
                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
time.sleep(4)  # the start-up and its greeting

x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XWarpPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong] + [ctypes.c_int] * 6
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
dpy = x11.XOpenDisplay(display.encode())
# The pointer over the window, where the keyboard's focus follows it.
subprocess.run(["xdotool", "mousemove", "700", "550"], env=env)
time.sleep(0.5)

pressed = []
for key in ["x", "z"]:
    code = x11.XKeysymToKeycode(dpy, x11.XStringToKeysym(key.encode()))
    for _ in range(presses):
        pressed.append(time.perf_counter_ns())
        if use_xdotool:
            subprocess.run(["xdotool", "key", key], env=env)
        else:
            xtst.XTestFakeKeyEvent(dpy, code, 1, 0)
            x11.XFlush(dpy)
            time.sleep(0.05)
            xtst.XTestFakeKeyEvent(dpy, code, 0, 0)
            x11.XFlush(dpy)
        time.sleep(0.8 + random.random() * 0.3)
z.terminate()
z.wait()
reader.join(timeout=2)
xvfb.terminate()
shutil.rmtree(work, ignore_errors=True)

# Each sample's time on the card: its buffer's arrival and its place in the buffer.
times = []
samples = array.array("f")
rest = b""
for at, b in chunks:
    data = rest + b
    n = len(data) // 4
    rest = data[4 * n:]
    samples.frombytes(data[:4 * n])
    times.extend(at + i * 1e9 / RATE for i in range(n))
latencies = []
j = 0
for t in pressed:
    while j < len(times) and times[j] < t:
        j += 1
    k = j
    while k < len(samples) and abs(samples[k]) < 1e-4:
        k += 1
    if k < len(samples):
        latencies.append((times[k] - t) / 1e6)
print("key to sound: min %.1f median %.1f max %.1f ms (%d presses)" %
      (min(latencies), statistics.median(latencies), max(latencies), len(latencies)))
