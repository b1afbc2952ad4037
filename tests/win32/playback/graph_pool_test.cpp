// Which kept filter graphs the pool lets go (graphs never opened: no DirectShow needed).
#include "graph_pool.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {

using playback::detail::ClipGraph;
using playback::detail::GraphPool;

ClipGraph* AddClip(GraphPool& pool, int n) {
  auto clip = std::make_unique<ClipGraph>();
  clip->path = L"C:\\clip" + std::to_wstring(n) + L".mp4";
  return pool.Add(std::move(clip));
}

TEST(GraphPool, BeyondTheLimitTheLeastRecentlyUsedGoButNeverTheOpenOrACuedOne) {
  GraphPool pool;
  ClipGraph* clips[GraphPool::kMaxGraphs + 3];
  for (int n = 0; n < static_cast<int>(std::size(clips)); ++n) clips[n] = AddClip(pool, n);
  clips[0]->cued = true;  // oldest, but prepared to play next
  pool.Touch(clips[2]);   // used again: now the newest
  ClipGraph* open = clips[1];

  pool.Trim(open);
  ASSERT_EQ(pool.graphs().size(), GraphPool::kMaxGraphs);
  for (int n : {0, 1, 2, 6, 14}) EXPECT_NE(pool.Find(clips[n]->path, nullptr), nullptr) << n;
  for (int n : {3, 4, 5}) {
    EXPECT_EQ(pool.Find(L"C:\\clip" + std::to_wstring(n) + L".mp4", nullptr), nullptr) << n;
  }
}

TEST(GraphPool, FailedGraphsGoAndAreNeverFound) {
  GraphPool pool;
  ClipGraph* first = AddClip(pool, 1);
  ClipGraph* second = AddClip(pool, 1);  // the same file prepared again
  EXPECT_EQ(pool.Find(first->path, nullptr), first);
  EXPECT_EQ(pool.Find(first->path, first), second) << "another graph than the open one";
  second->failed = true;
  EXPECT_EQ(pool.Find(first->path, first), nullptr);
  pool.Trim(first);
  EXPECT_EQ(pool.graphs().size(), 1u);
}

}  // namespace
