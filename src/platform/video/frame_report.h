#pragma once
#include <cstdint>
#include <string>

// For measuring the real game: with ORQ_REPORT_FRAMES=1 in the environment,
// counts the frames presented and prints one line on standard error when the
// window closes (frames, the seconds from the first to the last, frames a
// second, when the first frame was shown, the present path), and a line with
// the count so far whenever the process gets SIGUSR1 (where there is one), so
// a measurement can leave out the start. Without it, does nothing.
class FrameReport {
public:
    FrameReport();
    ~FrameReport();
    FrameReport(const FrameReport&) = delete;
    FrameReport& operator=(const FrameReport&) = delete;

    void setPath(const char* path) { path_ = path; }
    void framePresented();

private:
    bool enabled_ = false;
    int64_t frames_ = 0;
    int64_t firstMonotonic_ = 0;
    int64_t lastMonotonic_ = 0;
    int64_t firstRealtime_ = 0;
    double firstAfterStart_ = -1;
    std::string path_;
};
