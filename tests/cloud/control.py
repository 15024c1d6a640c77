"""What tests steer and read: the request record and the canned replies."""

import base64
import collections
import threading
import time

MAX_RECORDS = 5000
MAX_DELAY_MS = 10000
MAX_HOLD_SECONDS = 30


class Recorder:
    """Every request except the control ones, in arrival order."""

    def __init__(self):
        self._lock = threading.Lock()
        self._records = collections.deque(maxlen=MAX_RECORDS)
        self._seq = 0

    def add(self, method, path, query, headers, body):
        try:
            body_field = {"text": body.decode("utf-8")}
        except UnicodeDecodeError:
            body_field = {"base64": base64.b64encode(body).decode("ascii")}
        with self._lock:
            self._seq += 1
            record = {"seq": self._seq, "time": time.time(), "method": method, "path": path, "query": query,
                      "headers": dict(headers.items()), "body": body_field, "size": len(body)}
            self._records.append(record)
        return record

    def list(self, since=0, path_prefix=""):
        with self._lock:
            return [dict(r) for r in self._records if r["seq"] > since and r["path"].startswith(path_prefix)]

    def clear(self):
        with self._lock:
            self._records.clear()


class CannedReply:
    FIELDS = {"method", "path", "path_is_prefix", "procedure", "count", "status", "value", "json", "body",
              "body_base64", "content_type", "headers", "delay_ms", "hold", "run", "drop"}

    def __init__(self, spec):
        unknown = set(spec) - self.FIELDS
        if unknown:
            raise ValueError("unknown canned-reply fields: %s" % ", ".join(sorted(unknown)))
        if "path" not in spec:
            raise ValueError("a canned reply needs a path")
        payloads = [k for k in ("value", "json", "body", "body_base64") if k in spec]
        if len(payloads) > 1:
            raise ValueError("give only one of value, json, body, body_base64")
        if spec.get("drop") and (payloads or "status" in spec):
            raise ValueError("a dropped reply has no payload or status")
        self.spec = dict(spec)
        self.remaining = int(spec.get("count", 1))

    def matches(self, method, path, procedure):
        spec = self.spec
        same_path = path.startswith(spec["path"]) if spec.get("path_is_prefix") else spec["path"] == path
        return (same_path and spec.get("method", method).upper() == method
                and spec.get("procedure", procedure) == procedure)


class CannedReplies:
    def __init__(self):
        self._lock = threading.Lock()
        self._queue = []

    def add(self, spec):
        reply = CannedReply(spec)
        with self._lock:
            self._queue.append(reply)
        return reply.remaining

    def take(self, method, path, procedure=None):
        """The first canned reply for this call, counted down; None when there is none."""
        with self._lock:
            for reply in self._queue:
                if reply.remaining > 0 and reply.matches(method, path, procedure):
                    reply.remaining -= 1
                    if reply.remaining == 0:
                        self._queue.remove(reply)
                    return dict(reply.spec)
        return None

    def list(self):
        with self._lock:
            return [dict(r.spec, remaining=r.remaining) for r in self._queue]

    def clear(self):
        with self._lock:
            self._queue.clear()


class Holds:
    """Requests parked by a canned reply with "hold" until a test releases them."""

    def __init__(self):
        self._condition = threading.Condition()
        self._waiting = 0
        self._released = 0

    def wait(self):
        with self._condition:
            self._waiting += 1
            deadline = time.monotonic() + MAX_HOLD_SECONDS
            try:
                while self._released == 0:
                    left = deadline - time.monotonic()
                    if left <= 0:
                        return False
                    self._condition.wait(left)
                self._released -= 1
                return True
            finally:
                self._waiting -= 1

    def release(self, count):
        with self._condition:
            self._released += max(0, min(count, self._waiting))
            self._condition.notify_all()

    @property
    def waiting(self):
        with self._condition:
            return self._waiting


def apply_delay(spec, holds):
    """Wait as the canned reply says; False when a hold ran out."""
    if spec.get("hold"):
        if not holds.wait():
            return False
    delay = min(int(spec.get("delay_ms", 0)), MAX_DELAY_MS)
    if delay > 0:
        time.sleep(delay / 1000.0)
    return True
