// SPDX-License-Identifier: GPL-3.0-or-later
// Running out of memory at a chosen moment. A test program linked with
// failing_allocation.cpp brings its own global operator new and delete
// (plain malloc and free); once armed, the next allocation on the arming
// thread throws std::bad_alloc, and the ones after it succeed again.
//
//   FailNextAllocation();
//   handler();                          // its first allocation fails
//   EXPECT_FALSE(AllocationFailurePending());
#pragma once

void FailNextAllocation();
// Armed, and no allocation has failed since.
bool AllocationFailurePending();
