// Generated files of data/: written in place, or, for --check, compared with what is committed.
import { readFileSync, writeFileSync, mkdirSync, existsSync } from 'node:fs';
import { dirname, join } from 'node:path';

// files: a Map of paths under root to their bytes. With check nothing is written; returns the paths whose
// committed bytes differ (or are missing), in the map's order.
export function writeOrCompare(root, files, check) {
  const differing = [];
  for (const [rel, bytes] of files) {
    const path = join(root, rel);
    if (check) {
      if (!existsSync(path) || !readFileSync(path).equals(bytes)) differing.push(rel);
    } else {
      mkdirSync(dirname(path), { recursive: true });
      writeFileSync(path, bytes);
    }
  }
  return differing;
}
