// orq-datagen OUTDIR [NAME...]: writes the game's pictures, sound effects and music
// tracks into OUTDIR (only the named files when names are given).
// orq-datagen --icons OUTDIR: writes the desktop icons into OUTDIR.
#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "data/manifest.h"
#include "icons.h"
#include "pictures.h"
#include "songs.h"
#include "sound_effects.h"

namespace {

struct Job {
    std::string file;
    std::function<void(const std::string&)> write;
};

std::vector<Job> allJobs() {
    std::vector<Job> jobs;
    for (const datagen::PictureSpec& entry : datagen::pictureCatalogue())
        jobs.push_back({entry.file().name, [&entry](const std::string& dir) { datagen::writePicture(entry, dir); }});
    for (const datagen::SoundSpec& entry : datagen::soundCatalogue())
        jobs.push_back({entry.file(), [&entry](const std::string& dir) { datagen::writeSound(entry, dir); }});
    for (const datagen::SongPlan& plan : datagen::songCatalogue())
        jobs.push_back({plan.file(), [&plan](const std::string& dir) { datagen::writeSong(plan, dir); }});
    return jobs;
}

// What the jobs would write against the game's data manifest: "" when they
// write exactly its files, else what is missing or extra.
std::string manifestFault(const std::vector<Job>& jobs) {
    std::set<std::string> made, listed;
    for (const Job& job : jobs)
        if (!made.insert(job.file).second) return job.file + " is made twice";
    for (const DataFile& file : kDataFiles) listed.insert(file.name);
    std::string fault;
    for (const std::string& name : listed)
        if (!made.count(name)) fault += " " + name + " (in the manifest, made by nothing)";
    for (const std::string& name : made)
        if (!listed.count(name)) fault += " " + name + " (made, but not in the manifest)";
    return fault.empty() ? "" : "the data files differ from src/data/manifest.h:" + fault;
}

// Runs the jobs on a few threads; each job writes its own file, so the output does not
// depend on the order in which they finish.
bool runAll(const std::vector<Job>& jobs, const std::string& dir) {
    std::atomic<size_t> nextJob{0};
    std::atomic<bool> failed{false};
    auto worker = [&] {
        for (size_t i = nextJob++; i < jobs.size(); i = nextJob++) {
            try {
                jobs[i].write(dir);
            } catch (const std::exception& e) {
                std::cerr << "orq-datagen: " << jobs[i].file << ": " << e.what() << '\n';
                failed = true;
            }
        }
    };
    unsigned count = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < count; ++t) threads.emplace_back(worker);
    for (std::thread& t : threads) t.join();
    return !failed;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || (std::string(argv[1]) == "--icons" && argc != 3)) {
        std::cerr << "usage: orq-datagen OUTDIR [FILE...]\n       orq-datagen --icons OUTDIR\n";
        return 2;
    }
    if (std::string(argv[1]) == "--icons") {
        try {
            datagen::writeIcons(argv[2]);
        } catch (const std::exception& e) {
            std::cerr << "orq-datagen: " << e.what() << '\n';
            return 1;
        }
        return 0;
    }
    std::string dir = argv[1];
    std::filesystem::create_directories(dir);
    std::set<std::string> wanted(argv + 2, argv + argc);

    if (std::string fault = datagen::catalogueFault(datagen::songCatalogue()); !fault.empty()) {
        std::cerr << "orq-datagen: " << fault << '\n';
        return 1;
    }
    std::vector<Job> all = allJobs();
    if (std::string fault = manifestFault(all); !fault.empty()) {
        std::cerr << "orq-datagen: " << fault << '\n';
        return 1;
    }
    std::vector<Job> jobs;
    for (Job& job : all)
        if (wanted.empty() || wanted.count(job.file)) jobs.push_back(std::move(job));
    return runAll(jobs, dir) ? 0 : 1;
}
