/*
 * Renders the recipes into a sorted bank of 16-bit sounds and finds items by name. Synthesize
 * collects the recipes, shares them out among threads and sorts the result once all threads are
 * done. IndexOf and Find depend on that order.
 */
#include "platform/audio/sound_bank.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace audio {

namespace {

std::vector<std::int16_t> ToPcm(const std::vector<float>& s) {
    std::vector<std::int16_t> pcm(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float v = std::clamp(s[i], -1.0f, 1.0f);
        // Scaling by 32767 keeps both ends in range: 1 becomes 32767 and -1 becomes -32767.
        pcm[i] = static_cast<std::int16_t>(std::lrint(v * 32767.0f));
    }
    return pcm;
}

// Decaying filters and partials sink into denormal numbers, which are many times slower on x86;
// flush them to zero while synthesising (the worker's own floating-point state only).
class FlushDenormals {
  public:
#if defined(__SSE__)
    FlushDenormals() : saved_(_mm_getcsr()) {
        _mm_setcsr(saved_ | 0x8040);
    }
    ~FlushDenormals() {
        _mm_setcsr(saved_);
    }

  private:
    unsigned saved_;
#endif
};

}  // namespace

SoundBank SoundBank::Synthesize() {
    std::vector<SoundRecipe> recipes;
    AddWorldRecipes(recipes);  // the longest to make first, so the workers finish together
    AddHornRecipes(recipes);
    AddBusRecipes(recipes);
    AddInterfaceRecipes(recipes);

    SoundBank bank;
    // Sized before the threads start, so the items never move and each worker writes only to the
    // ones it has claimed.
    bank.items_.resize(recipes.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        FlushDenormals flush;
        // The atomic counter hands each index to exactly one worker; a worker stops when it draws
        // one past the end.
        for (std::size_t i; (i = next.fetch_add(1)) < recipes.size();) {
            const SoundRecipe& r = recipes[i];
            SoundItem& item = bank.items_[i];
            item.name = r.name;
            item.category = r.category;
            item.volume = r.volume;
            item.loop = r.loop;
            item.pcm = ToPcm(r.make(r.variant));
        }
    };
    // The thread count can be reported as 0 when unknown, hence the lower bound.
    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread works as well.
    for (unsigned w = 1; w < workers; ++w) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();

    std::sort(bank.items_.begin(), bank.items_.end(),
              [](const SoundItem& a, const SoundItem& b) { return a.name < b.name; });
    return bank;
}

int SoundBank::IndexOf(std::string_view name) const {
    auto it = std::lower_bound(items_.begin(), items_.end(), name,
                               [](const SoundItem& item, std::string_view n) { return item.name < n; });
    // The search gives the first name not less than the one wanted, which may be a different name
    // or the end.
    if (it == items_.end() || it->name != name) return -1;
    return static_cast<int>(it - items_.begin());
}

const SoundItem* SoundBank::Find(std::string_view name) const {
    const int i = IndexOf(name);
    return i < 0 ? nullptr : &items_[static_cast<std::size_t>(i)];
}

}  // namespace audio
