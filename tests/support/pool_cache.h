// The memory pool and the resource cache as the game's start-up makes them,
// icon and terrain groups reserved, for tests that draw from the cache
// without the rest of start-up.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "runtime/data_paths.h"
#include "runtime/memory_pool.h"
#include "runtime/resource_cache.h"
#include "runtime/resources.h"

namespace testenv {

constexpr int kCacheSlots = 4550;  // as many as start-up asks for

// Fails the test when the pool or the cache cannot be made; call it through
// ASSERT_NO_FATAL_FAILURE so that the set-up stops there.
inline void StartPoolAndCache(int poolBytes) {
  ASSERT_TRUE(PoolCreate(poolBytes));
  ASSERT_EQ(AdhInit(kCacheSlots, PoolAlloc, PoolFree, DataFileSize, CacheFileName, LoadShapeFile),
            kCacheSlots);
  ReserveCacheGroups();
}

// The cache and the pool go; no icon or terrain cell is left pointing into
// the pool.
inline void StopPoolAndCache() {
  AdhShutdown();
  PoolDestroy();
  std::memset(gIconCells, 0, sizeof gIconCells);
  std::memset(gTerrainCells, 0, sizeof gTerrainCells);
}

// The sizes of the pool's free blocks (headers and guards included), in
// free-list order.
inline std::vector<int> FreeBlockSizes() {
  std::vector<int> sizes;
  for (const PoolBlock* b = gPoolFreeList; b;
       b = b->next < 0 ? nullptr : reinterpret_cast<const PoolBlock*>(gPoolBase + b->next))
    sizes.push_back(int{b->size});
  return sizes;
}

}  // namespace testenv
