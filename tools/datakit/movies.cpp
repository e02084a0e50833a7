/*
 * Gets the data set's movies into a folder, shooting them anew when no earlier shot of the same
 * kit, content and seed is kept. WriteMovieDataSet reads all the content files first and stops on
 * an error there, then asks CachedMovies for a complete folder and copies from it. Where no cache
 * can be had, it shoots straight into the target folder.
 */
#include "tools/datakit/movies.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "tools/datakit/content_file.h"
#include "tools/datakit/data_set.h"
#include "tools/datakit/movie_files.h"
#include "tools/datakit/movie_scenes.h"
#include "tools/datakit/set_record.h"

namespace datakit {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> MovieFileNames() {
    std::vector<std::string> names;
    for (const MovieEntry& e : MovieEntries()) {
        names.push_back(std::string(e.name) + ".AVI");
        if (e.subtitled) names.push_back(std::string(e.name) + ".QTS");
    }
    return names;
}

bool ShootMovies(const std::vector<MovieContent>& movies, const fs::path& folder, std::string* error) {
    for (const MovieContent& m : movies) {
        if (!WriteFileBytes(folder.string(), (m.name + ".AVI").c_str(), PalettedAvi(ShootMovie(m)), error))
            return false;
        if (!m.script.empty() && !WriteSubtitleScript((folder / (m.name + ".QTS")).string(), m.script)) {
            if (error) *error = "cannot write " + (folder / (m.name + ".QTS")).string();
            return false;
        }
    }
    return true;
}

// A variable that is set but empty counts as unset. An unreadable program link gives an empty
// path, which CachedMovies takes as having no cache.
fs::path MovieCache() {
    if (const char* moved = std::getenv(kMovieCacheVariable); moved && *moved) return moved;
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : program.parent_path() / "movie-cache";
}

// Removes the cache's entries no write has used for a while (those of older kits and contents).
void Prune(const fs::path& cache) {
    constexpr auto kUnused = std::chrono::hours(48);
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator it(cache, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code old;
        // Age alone decides, not the name, so a half-written folder left by a stopped process goes
        // too.
        if (now - it->last_write_time(old) > kUnused && !old) fs::remove_all(it->path(), old);
    }
}

// The cache's folder of the movies of this kit, content and seed, shot when
// it is not there yet; empty when the cache cannot be written.
fs::path CachedMovies(const std::vector<MovieContent>& movies, std::string* error, bool* failed) {
    const fs::path cache = MovieCache();
    const std::string kit = KitDigest(), content = FolderDigest(ContentDir() + "/movies");
    // An empty path with *failed still false tells the caller to do without the cache.
    if (cache.empty() || kit.empty() || content.empty()) return {};
    // A change in kit, content or seed gives another folder name, so older shots are passed over
    // and age until pruned.
    const fs::path entry = cache / TextDigest(kit + " " + content + " " + std::to_string(DataSetSeed()));
    std::error_code ec;
    if (fs::is_directory(entry, ec)) {
        fs::last_write_time(entry, fs::file_time_type::clock::now(), ec);  // used: kept by the pruning below
        return entry;
    }
    // The process id keeps two processes that shoot at once out of each other's folder.
    const fs::path writing = cache / (entry.filename().string() + ".writing-" + std::to_string(getpid()));
    // Leftovers under the same process id must go first: create_directories returns false for a
    // folder that exists, and that would read as no cache.
    fs::remove_all(writing, ec);
    if (!fs::create_directories(writing, ec)) return {};
    if (!ShootMovies(movies, writing, error)) {
        // This is an error of the shoot and not of the cache, so *failed keeps the caller from
        // shooting again.
        fs::remove_all(writing, ec);
        *failed = true;
        return {};
    }
    // Renaming after the last file is written means that an entry folder, once it exists, is
    // complete; the test for it above relies on that.
    fs::rename(writing, entry, ec);  // another writer's, when it came first, serves as well
    fs::remove_all(writing, ec);
    Prune(cache);
    return fs::is_directory(entry, ec) ? entry : fs::path();
}

}  // namespace

bool ReadMovieContents(std::vector<MovieContent>* movies, std::string* error) {
    std::vector<ContentError> errors;
    movies->clear();
    for (const MovieEntry& e : MovieEntries()) {
        MovieContent m;
        ReadMovieContent(e, &m, &errors);
        // A movie with errors is still added and the loop goes on, so one run reports the errors
        // of all the files.
        movies->push_back(std::move(m));
    }
    if (errors.empty()) return true;
    if (error) {
        error->clear();
        for (const ContentError& e : errors) *error += (error->empty() ? "" : "\n") + FormatContentError(e);
    }
    return false;
}

bool WriteMovieDataSet(const std::string& folder, std::string* error) {
    std::vector<MovieContent> movies;
    if (!ReadMovieContents(&movies, error)) return false;
    bool failed = false;
    const fs::path cached = CachedMovies(movies, error, &failed);
    if (failed) return false;
    if (cached.empty()) return ShootMovies(movies, folder, error);
    for (const std::string& name : MovieFileNames()) {
        // Copied, not linked: a set's file edited in place leaves the cache as it was.
        std::error_code ec;
        fs::copy_file(cached / name, fs::path(folder) / name, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            if (error) *error = "cannot write " + (fs::path(folder) / name).string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

}  // namespace datakit
