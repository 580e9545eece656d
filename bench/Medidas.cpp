/*
 * Takes the time and memory figures of the benchmark steps and prints them as table rows. Memory
 * is read from Linux's /proc. A step's own peak needs ResetPeakMemory before it and PeakMemoryMiB
 * after it, while ResidentSampler polls on a thread that shares an atomic peak and a running flag
 * with its owner.
 */
#include "Medidas.h"

#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <chrono>
#include <sys/resource.h>
#include <unistd.h>

namespace vela::bench {

// Sorts its own copy, so the caller's order is kept. {4, 1, 3} gives 3, {4, 1, 3, 2} gives 2.5 and
// an empty list gives 0.
double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double Elapsed(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

long PeakMemoryMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toLong() / 1024;
        }
    }
    // Used when VmHWM cannot be read; on Linux both figures are in KiB.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

void ResetPeakMemory()
{
    // Memory that an earlier step freed goes back to the system first: otherwise it stays
    // resident and counts in the peak of the next step.
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

namespace {

long ResidentKiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    // The second field counts resident pages: 1000 pages of 4096 bytes are 4000 KiB.
    return fields.size() > 1 ? fields.at(1).toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

}  // namespace

void ResidentSampler::Start()
{
    // Ends a sampling still under way, since assigning to a joinable std::thread terminates the
    // program.
    Stop();
    FPeakKiB = ResidentKiB();
    FRunning = true;
    FThread = std::thread([this] {
        while (FRunning) {
            const long now = ResidentKiB();
            if (now > FPeakKiB)
                FPeakKiB = now;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
}

long ResidentSampler::Stop()
{
    if (FThread.joinable()) {
        // The flag has to fall before the join, or the loop would never end. A second Stop skips
        // this block and returns the same peak.
        FRunning = false;
        FThread.join();
    }
    return FPeakKiB / 1024;
}

ResidentSampler::~ResidentSampler() { Stop(); }

double Figures::Max() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }

void ImprimirLinha(const char *name, const Figures &figures)
{
    std::printf("| %s | %.1f | %.1f | %zu |\n", name, figures.Median(), figures.Max(), figures.ms.size());
}

}  // namespace vela::bench
