"""Many labels: threads render what one thread renders, and memory stays flat."""

import os
from concurrent.futures import ThreadPoolExecutor

import kvra2
from conftest import comparable


def render(serial: int) -> bytes:
    label = kvra2.Label(f"(01)09501101530003(21){serial:08d}", gs1=True)
    return label.png() + label.zpl()


def test_a_thread_pool_renders_what_one_thread_renders():
    serials = range(400)
    serial = [render(s) for s in serials]
    with ThreadPoolExecutor(max_workers=8) as pool:
        assert list(pool.map(render, serials)) == serial


def test_threads_share_one_label_maker(tmp_path):
    maker = kvra2.LabelMaker(gs1=True)
    def save(serial: int) -> bytes:
        path = tmp_path / f"label-{serial:04d}.png"
        maker.save(f"(01)09501101530003(21){serial:08d}", path)
        return path.read_bytes()

    with ThreadPoolExecutor(max_workers=8) as pool:
        saved = list(pool.map(save, range(400)))
    assert saved == [kvra2.Label(f"(01)09501101530003(21){s:08d}", gs1=True).png() for s in range(400)]
    assert len(list(tmp_path.iterdir())) == 400  # no temporaries left


def test_threads_share_one_label():
    label = kvra2.Label("SHARED 123")
    def files(_=None):
        return [label.png(), comparable(label.pdf()), label.modules()]

    expected = files()
    with ThreadPoolExecutor(max_workers=8) as pool:
        results = list(pool.map(files, range(64)))
    assert all(result == expected for result in results)


def resident_kib() -> int:
    with open("/proc/self/statm") as statm:
        return int(statm.read().split()[1]) * os.sysconf("SC_PAGE_SIZE") // 1024


def churn(first: int, count: int, scratch: str) -> None:
    maker = kvra2.LabelMaker(gs1=True, gs1_check=False)
    saved = os.path.join(scratch, "label.svg")
    for serial in range(first, first + count):
        label = kvra2.Label(f"{serial:010d}", text=serial % 2 == 0)
        label.svg()
        label.modules()
        if serial % 25 == 0:
            label.png()
            label.pixels(kvra2.PixelLayout.BILEVEL)
            maker.save(f"(01){serial:014d}", saved)  # a warning, a request copied and written
            os.unlink(saved)
        try:
            kvra2.Label(f"(01){serial}", gs1=True)
        except kvra2.Gs1Error:
            pass


def test_memory_stays_flat_over_100000_labels(tmp_path):
    churn(0, 10_000, str(tmp_path))  # caches and the allocator's pools settle
    before = resident_kib()
    churn(10_000, 90_000, str(tmp_path))
    grown = resident_kib() - before
    # A leak of even 100 bytes a label would be 9 MB here.
    assert grown < 4096, f"resident memory grew by {grown} KiB over 90,000 labels"
