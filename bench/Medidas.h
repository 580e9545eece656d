#pragma once
// The figures every benchmark program reports: medians of repeated runs and the time one
// piece of work takes.
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace vela::bench {

double Median(std::vector<double> values);
// Milliseconds `work` took.
double Elapsed(const std::function<void()> &work);

// The times of one measured step, in milliseconds.
struct Figures {
    std::vector<double> ms;
    double Median() const { return bench::Median(ms); }
    double Max() const;
};

// The process's peak resident memory (MiB) since the last ResetPeakMemory(), so that each step
// reports its own peak (Linux: VmHWM, reset through clear_refs).
long PeakMemoryMiB();
// Gives memory that earlier steps freed back to the system, then starts a new peak.
void ResetPeakMemory();

// The largest resident memory of the process (MiB) between Start and Stop, read every few
// milliseconds on a thread of its own: memory taken and given back within the step counts
// too, which the kernel's high-water mark does not always show.
class ResidentSampler {
public:
    void Start();
    long Stop();
    ~ResidentSampler();

private:
    std::atomic<bool> FRunning{false};
    std::atomic<long> FPeakKiB{0};
    std::thread FThread;
};

// One row of a table of timed screens: "| name | median | maximum | times |" (ms).
void ImprimirLinha(const char *name, const Figures &figures);

}  // namespace vela::bench
